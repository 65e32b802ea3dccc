// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"

#include <QString>

#include <optional>

// The user's runtime folder, where the instance lock and the hand-over's
// socket meet; nothing when the system gives none (XDG_RUNTIME_DIR unset),
// and then runtimeFolderMissing() says why, in the same words for both.
std::optional<QString> runtimeFolder();
Failure runtimeFolderMissing();

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"

#include <optional>

class QCoreApplication;

// The interface is German whatever the user's locale, Qt's own texts too: a
// text box's context menu, the standard buttons of a dialog. Installs Qt's
// German translation in the application; nothing, or why not when it cannot
// be read (it comes with Qt's translations, not with the program).
std::optional<Failure> installQtGermanTranslation(QCoreApplication *application);

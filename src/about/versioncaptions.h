// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The about dialog's version and build lines, formed from the version numbers.
QString versionCaption(int major, int minor);
QString buildCaption(int revision);

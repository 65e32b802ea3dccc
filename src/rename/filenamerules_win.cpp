// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/filenamerules.h"

// Windows refuses the same names on every file system it mounts.
NameRules nameRulesFor(QStringView)
{
    return NameRules::Windows;
}

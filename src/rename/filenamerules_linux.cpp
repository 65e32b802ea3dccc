// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/filenamerules.h"

// Linux itself refuses only "/" and NUL, which the plan handles already.
NameRules nameRulesFor(QStringView)
{
    return NameRules::Posix;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/desktopshell.h"

std::optional<Failure> failureOfShellCode(qint64 code)
{
    if (code > 32)
        return std::nullopt;
    return Failure::ofSystem(SystemError::shell(int(code)));
}

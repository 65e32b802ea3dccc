// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/starttoken.h"

std::string_view activationTokenOfThisStart()
{
    return {};
}

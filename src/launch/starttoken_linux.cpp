// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/starttoken.h"

#include <cstdlib>

std::string_view activationTokenOfThisStart()
{
    // The Wayland variable is tried first; one that is set but empty counts as none, and the next
    // is asked.
    for (const char *name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        if (const char *token = std::getenv(name); token && *token)
            return token;
    }
    return {};
}

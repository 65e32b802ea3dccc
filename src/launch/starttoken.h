// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// The token the desktop gave this start to bring its window forward:
// XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11; empty without
// one, and always on Windows, where the foreground goes to whom the system
// allows. Read before the window system takes it out of the environment.
std::string_view activationTokenOfThisStart();

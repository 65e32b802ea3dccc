// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// The desktop gives a start it launches a token that lets the start's window
// come forward (X11: DESKTOP_STARTUP_ID, Wayland: XDG_ACTIVATION_TOKEN; read
// by launch/starttoken.h). A start that hands its files over has no window of
// its own: the running window uses the token in its place.
namespace ActivationToken {

// Makes the token the one the window's next activation goes by.
void use(const QByteArray &token);

} // namespace ActivationToken

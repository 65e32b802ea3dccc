// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/window/activationtoken.h"

// Windows has no token: the foreground goes to whom the system allows, and
// the taskbar button flashes for the rest.
namespace ActivationToken {

void use(const QByteArray &) {}

} // namespace ActivationToken

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/activationtoken.h"

#include <QtGlobal>

namespace ActivationToken {

// Windows has no token: the foreground goes to whom the system allows.
QByteArray ofThisStart()
{
#ifdef Q_OS_WIN
    return {};
#else
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
#endif
}

} // namespace ActivationToken

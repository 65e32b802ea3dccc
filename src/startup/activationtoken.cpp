// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/activationtoken.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include "startup/quickhandover_linux.h"
#endif

namespace ActivationToken {

// Windows has no token: the foreground goes to whom the system allows.
QByteArray ofThisStart()
{
#ifdef Q_OS_WIN
    return {};
#else
    const std::string_view token = activationTokenOfThisStart();
    return QByteArray(token.data(), qsizetype(token.size()));
#endif
}

} // namespace ActivationToken

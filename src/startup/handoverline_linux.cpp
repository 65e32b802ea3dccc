// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/handoverline.h"

#include "common/pathbytes.h"
#include "launch/handoversocket_linux.h"

#include <cerrno>

HandOverConnection connectForHandOver(const QString &serverName,
                                      HandOverClient::Clock::time_point deadline)
{
    int error = 0;
    std::unique_ptr<HandOverSocket> socket =
        connectHandOverSocket(PathBytes::encode(serverName).toStdString(), deadline, error);
    if (socket)
        return {std::move(socket), false, {}};
    // ENOENT (no socket file) and ECONNREFUSED (nobody accepting on it) both count as nobody
    // listening yet; any other error leaves only the failure to report.
    return {nullptr, error == ENOENT || error == ECONNREFUSED, Failure::ofNative(error)};
}

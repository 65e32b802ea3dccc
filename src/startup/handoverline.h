// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "launch/handoverclient.h"

#include <QString>

#include <memory>

// A start with Qt connects to the running Taufwerk: on Linux through the
// Unix socket as the program file does, on Windows through the named pipe
// QLocalServer listens on, with QLocalSocket (its waits want an event
// dispatcher: a QCoreApplication).
struct HandOverConnection {
    std::unique_ptr<HandOverClient::Line> line; // nothing when not connected
    bool notListening = false;                  // nobody listens under the name (yet)
    Failure failure;                            // why not, otherwise
};

// Tries until the deadline while the name is taken by a listener that
// cannot take more, not while nobody listens.
HandOverConnection connectForHandOver(const QString &serverName,
                                      HandOverClient::Clock::time_point deadline);

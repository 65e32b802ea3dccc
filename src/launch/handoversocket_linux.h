// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "launch/handoverclient.h"

#include <memory>
#include <string>

// The hand-over's connection on Linux: the Unix socket the running window
// listens on, without Qt.
class HandOverSocket : public HandOverClient::Line {
public:
    explicit HandOverSocket(int fd) : m_fd(fd) {}
    ~HandOverSocket() override;
    HandOverSocket(const HandOverSocket &) = delete;
    HandOverSocket &operator=(const HandOverSocket &) = delete;

    bool send(std::string_view bytes, HandOverClient::Clock::time_point deadline) override;
    bool receive(std::span<char> into, HandOverClient::Clock::time_point deadline) override;

private:
    int m_fd;
};

// Connects to the socket at path. A listener whose queue is full is waited
// for until the deadline. Nothing when it cannot, and error says why:
// ENOENT or ECONNREFUSED when nobody listens there (yet).
std::unique_ptr<HandOverSocket> connectHandOverSocket(const std::string &path,
                                                      HandOverClient::Clock::time_point deadline,
                                                      int &error);

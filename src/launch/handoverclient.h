// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// The one hand-over client: it sends the message (HandOverFormat) over a
// connection to the running Taufwerk and reads its reply. Without Qt, so the
// program file uses it before it has loaded Qt, and a start with Qt uses it
// the same way; only the connection is each platform's.
namespace HandOverClient {

using Clock = std::chrono::steady_clock;

// A connection to the running Taufwerk, made the platform's way.
class Line {
public:
    virtual ~Line() = default;
    // All of bytes, or false when the line broke or the deadline passed.
    virtual bool send(std::string_view bytes, Clock::time_point deadline) = 0;
    // Exactly into.size() bytes, or false.
    virtual bool receive(std::span<char> into, Clock::time_point deadline) = 0;
};

// Writes through a buffer of its own, a few pages at a time: a start that
// hands a long command line over never puts the message together whole.
class Sender {
public:
    Sender(Line &line, Clock::time_point deadline) : m_line(line), m_deadline(deadline) {}

    bool put(std::string_view bytes);
    bool putNumber(std::uint32_t number);
    bool flush();

private:
    Line &m_line;
    Clock::time_point m_deadline;
    std::array<char, 64 * 1024> m_buffer;
    std::size_t m_used = 0;
};

enum class Answer {
    Taken,        // the running Taufwerk has the paths
    WindowClosed, // its window has closed: it took nothing, and lets its lock go
    None,         // no reply in time, or the line broke
};

// Writes the message through write, then waits for the reply, all within
// HandOverFormat::answerWithin. Once connected, a start does not try again:
// the window may have taken what it sent, and would list the files twice.
Answer exchange(Line &line, const std::function<bool(Sender &)> &write);

} // namespace HandOverClient

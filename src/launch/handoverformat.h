// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Where a start meets the running Taufwerk, how long each waits for the
// other, and the hand-over message's layout (described with
// HandOverMessage), without Qt: the program file hands plain command lines
// over before it has loaded Qt, and the window reads what either writes.
namespace HandOverFormat {

using namespace std::chrono_literals;

// Linux: the instance lock and the socket the running window listens on, in
// the user's runtime folder. Windows: the session's mutex, and the socket's
// name in the user's runtime folder as Qt gives it (QLocalServer makes a
// named pipe of it).
inline constexpr char lockFileName[] = "taufwerk.lock";
inline constexpr char socketName[] = "taufwerk.socket";
inline constexpr wchar_t mutexName[] = L"Local\\Taufwerk";

// The running Taufwerk may have taken its lock a moment ago and not be
// listening yet: it gets this long to start, asked again at every retry.
inline constexpr std::chrono::milliseconds connectWithin = 5s;
inline constexpr std::chrono::milliseconds retryAfter = 50ms;
// Long enough for a window that is busy with a long batch to look up.
inline constexpr std::chrono::milliseconds answerWithin = 10s;
// A Taufwerk whose window has closed lets its lock go at once and ends within
// a moment; one that does not in this time is not ending.
inline constexpr std::chrono::milliseconds lockFreeWithin = 10s;
// A later start sends its message at once; one that has not in this time
// never will. The running window waits as long for a start to read its reply.
inline constexpr std::chrono::milliseconds messageWithin = 5s;

inline constexpr std::string_view magic = "Taufwerk";
inline constexpr std::uint32_t version = 2;
inline constexpr std::uint32_t versionWithoutToken = 1;
inline constexpr std::size_t headerSize = 16; // magic, version and size
inline constexpr std::size_t maxSize = 16 * 1024 * 1024;
inline constexpr std::size_t maxTokenSize = 4096;
// What the running Taufwerk answers once it has taken the paths.
inline constexpr std::string_view reply = "Taufwerk: ok";
// What it answers once its window has closed: the paths are not taken, and
// the start is to show a window of its own as soon as the lock is free.
// As long as the reply, so a start reads either the same way.
inline constexpr std::string_view closingReply = "Taufwerk: zu";
static_assert(closingReply.size() == reply.size());

// A path's share of the message: its length, then its bytes.
constexpr std::size_t costOf(std::size_t pathSize)
{
    return 4 + pathSize;
}

// What stands before the first path with this token, the number of paths
// included.
constexpr std::size_t headSize(std::size_t tokenSize)
{
    return headerSize + 4 + tokenSize + 4;
}

// A token that is too long or holds a NUL is left out: it could not be used.
constexpr bool usableToken(std::string_view token)
{
    return token.size() <= maxTokenSize && token.find('\0') == std::string_view::npos;
}

// Numbers are big-endian.
inline char *putNumber(char *out, std::uint32_t number)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        *out++ = char((number >> shift) & 0xff);
    return out;
}

// Writes the head into out, which has room for headSize(token.size()), and
// answers where the first path goes.
inline char *putHead(char *out, std::uint32_t messageSize, std::string_view token,
                     std::uint32_t pathCount)
{
    out += magic.copy(out, magic.size());
    out = putNumber(out, version);
    out = putNumber(out, messageSize);
    out = putNumber(out, std::uint32_t(token.size()));
    out += token.copy(out, token.size());
    return putNumber(out, pathCount);
}

} // namespace HandOverFormat

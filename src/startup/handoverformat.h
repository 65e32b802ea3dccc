// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The hand-over message's layout (described with HandOverMessage), without
// Qt: the program file hands plain command lines over before it has loaded
// Qt, and the window reads what either writes.
namespace HandOverFormat {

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

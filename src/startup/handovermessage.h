// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "launch/handoverformat.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The message a later start sends to the running Taufwerk: the paths it was
// given, as the file system's bytes. Big-endian throughout:
//   8 bytes  "Taufwerk"
//   4 bytes  version, 2 (1 is still read: it has no activation token)
//   4 bytes  size of the whole message in bytes, at most maxSize
//   version 2 only: 4 bytes token length (at most maxTokenSize), then the
//            new start's activation token, no NUL in it; may be empty
//   4 bytes  number of paths
//   per path: 4 bytes length (at least 1), then that many bytes, none of them NUL
// Nothing may follow the last path. The size up front lets the receiver know
// when a message is whole without waiting for the sender to hang up. The
// token is what the desktop gave the new start to bring its window forward
// (DESKTOP_STARTUP_ID on X11, XDG_ACTIVATION_TOKEN on Wayland); the running
// window uses it in its place.
namespace HandOverMessage {

constexpr qsizetype headerSize = HandOverFormat::headerSize;
constexpr qsizetype maxSize = HandOverFormat::maxSize;
constexpr qsizetype maxTokenSize = HandOverFormat::maxTokenSize;

// Puts a message together path by path, straight from where the paths come
// from: a start handing over a long command line holds no list of them.
class Writer {
public:
    explicit Writer(const QByteArray &activationToken = {});

    // Makes room for this many more bytes of paths, their lengths included.
    void reserve(qsizetype pathBytes) { m_message.reserve(m_message.size() + pathBytes); }
    // Adds the path, unless the message would exceed maxSize: then nothing is
    // added, and the message stays too large. A token that is too long or
    // holds a NUL is left out: it could not be used anyway.
    void append(QByteArrayView path);
    static constexpr qsizetype costOf(qsizetype pathSize)
    {
        return qsizetype(HandOverFormat::costOf(std::size_t(pathSize)));
    }

    qsizetype pathCount() const { return m_pathCount; }
    bool tooLarge() const { return m_tooLarge; }
    // The whole message; empty when a path did not fit.
    QByteArray finish() &&;

private:
    QByteArray m_message;
    qsizetype m_countAt = 0; // where the number of paths goes
    qsizetype m_pathCount = 0;
    bool m_tooLarge = false;
};

// How long the message whose first bytes are received says it is: 0 while
// the header has not fully arrived, -1 when those bytes are no message.
qsizetype announcedSize(QByteArrayView received);

// A whole message found sound, its paths still to be read.
struct Checked {
    QByteArray activationToken;
    qsizetype pathCount = 0;
    qsizetype firstPathAt = 0; // where the first path's length stands
};

// Walks a whole message without copying a path; nothing for anything malformed.
std::optional<Checked> check(QByteArrayView message);
// The path whose length stands at at in a checked message; at moves on to
// the next one.
QByteArrayView pathAt(QByteArrayView message, qsizetype &at);

// What the running Taufwerk answers once it has taken the paths.
QByteArrayView reply();
// The answer of a Taufwerk whose window has closed: nothing was taken.
QByteArrayView closingReply();

} // namespace HandOverMessage

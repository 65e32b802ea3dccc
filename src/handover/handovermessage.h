#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// The message a later start sends to the running Taufwerk: the paths it was
// given, as the file system's bytes. Big-endian throughout:
//   8 bytes  "Taufwerk"
//   4 bytes  version, 1
//   4 bytes  size of the whole message in bytes, at most maxSize
//   4 bytes  number of paths
//   per path: 4 bytes length (at least 1), then that many bytes, none of them NUL
// Nothing may follow the last path. The size up front lets the receiver know
// when a message is whole without waiting for the sender to hang up.
namespace HandOverMessage {

constexpr qsizetype headerSize = 16; // magic, version and size
constexpr qsizetype maxSize = 16 * 1024 * 1024;

// The message for these paths; empty when it would exceed maxSize.
QByteArray encode(const QList<QByteArray> &paths);

// How long the message whose first bytes are received says it is: 0 while
// the header has not fully arrived, -1 when those bytes are no message.
qsizetype announcedSize(QByteArrayView received);

// The paths of a whole message; nothing for anything malformed.
std::optional<QList<QByteArray>> decode(QByteArrayView message);

// What the running Taufwerk answers once it has taken the paths.
QByteArrayView reply();

} // namespace HandOverMessage

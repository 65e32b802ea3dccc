// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/handoverserver.h"

#include "common/pathbytes.h"
#include "common/runtimefolder.h"
#include "intake/dropintake.h"
#include "launch/handoverformat.h"
#include "startup/handovermessage.h"

#include <QDir>
#include <QLocalSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Enough for people starting Taufwerk by hand; more can only be a program
// gone astray, and the oldest of them makes room for the newest.
constexpr int maxOpenConnections = 8;

// Paths read from a message per turn of the event loop: a message of
// millions keeps the window answering while it is read.
constexpr qsizetype pathsPerSlice = 4096;

// A later start sends absolute paths only: it alone knew where it started.
// A message with one path that is not absolute is no message of Taufwerk's.
bool namesAbsolutePaths(QByteArrayView message, const HandOverMessage::Checked &checked)
{
    for (qsizetype i = 0, at = checked.firstPathAt; i < checked.pathCount; ++i) {
        if (!isAbsoluteLocalPath(HandOverMessage::pathAt(message, at)))
            return false;
    }
    return true;
}

} // namespace

HandOverServer::HandOverServer(QObject *parent) : QObject(parent), m_server(this)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &HandOverServer::acceptConnections);
}

QString HandOverServer::name()
{
    const std::optional<QString> folder = runtimeFolder();
    return folder ? QDir(*folder).filePath(QLatin1StringView(HandOverFormat::socketName))
                  : QString();
}

std::optional<Failure> HandOverServer::listen(const QString &name)
{
    if (name.isEmpty())
        return runtimeFolderMissing();
    QLocalServer::removeServer(name);
    if (m_server.listen(name))
        return std::nullopt;
    return Failure::inWords(m_server.errorString(),
                            SystemError::localSocket(int(m_server.serverError())))
        .at(name);
}

void HandOverServer::close()
{
    m_closing = true;
    m_server.close();
}

void HandOverServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Connections that keep silent must never keep a real start out: the
        // oldest that has not sent its whole message goes.
        if (m_open.size() >= maxOpenConnections)
            dropOldestWaiting();
        m_open.append(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_open.removeOne(socket); });
        // The message's size is capped, and so is what waits unread.
        socket->setReadBufferSize(HandOverMessage::maxSize);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // Only while the message is on its way: a long one goes on being read.
        QTimer::singleShot(HandOverFormat::messageWithin, socket, [this, socket] {
            if (m_open.contains(socket))
                drop(socket);
        });
        read(socket);
    }
}

// Whatever has already arrived on a connection is read first: a start that
// sent its message a moment ago is answered, not dropped.
void HandOverServer::dropOldestWaiting()
{
    const QList<QLocalSocket *> open = m_open;
    for (QLocalSocket *socket : open) {
        if (!m_open.contains(socket))
            continue;
        socket->waitForReadyRead(0);
        if (m_open.contains(socket)) {
            drop(socket);
            return;
        }
    }
}

// Dropped at once and forgotten: it no longer counts against the others.
void HandOverServer::drop(QLocalSocket *socket)
{
    m_open.removeOne(socket);
    socket->abort();
    socket->deleteLater();
}

void HandOverServer::read(QLocalSocket *socket)
{
    const qsizetype size =
        HandOverMessage::announcedSize(socket->peek(HandOverMessage::headerSize));
    if (size == 0 || (size > 0 && socket->bytesAvailable() < size))
        return; // more to come
    const QByteArray message = size < 0 ? QByteArray() : socket->read(size);
    std::optional<HandOverMessage::Checked> checked = HandOverMessage::check(message);
    if (!checked || !namesAbsolutePaths(message, *checked)) {
        drop(socket);
        return;
    }
    // Read once: whatever the sender adds is not looked at, and the
    // connection no longer waits for anything.
    m_open.removeOne(socket);
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // The sender learns at once that its files are here: it ends, and the
    // next start of a long command line split in several begins while they
    // are read and listed.
    answer(socket, m_closing ? HandOverMessage::closingReply() : HandOverMessage::reply());
    if (m_closing)
        return;
    auto reading = std::make_shared<Reading>(Reading{message,
                                                     std::move(checked->activationToken),
                                                     checked->firstPathAt,
                                                     checked->pathCount,
                                                     {}});
    readSlice(reading);
}

// The sender hangs up once it has read the reply, or when the time runs out
// once more. Hanging up here would lose a reply not yet read on Windows, where
// the server's end of a pipe discards what is unread when it closes.
void HandOverServer::answer(QLocalSocket *socket, QByteArrayView reply)
{
    socket->write(reply.toByteArray());
    socket->flush();
    QTimer::singleShot(HandOverFormat::messageWithin, socket, [this, socket] { drop(socket); });
}

// The paths are read a slice at a time and listed together once all are
// read. They are cleaned as a drop's are, so a path listed from a hand-over is
// the one a drop of the same file lists.
void HandOverServer::readSlice(const std::shared_ptr<Reading> &reading)
{
    const qsizetype count = std::min(reading->left, pathsPerSlice);
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView path = HandOverMessage::pathAt(reading->message, reading->at);
        if (const std::optional<QString> cleaned = cleanedPath(PathBytes::decode(path)))
            reading->paths.append(*cleaned);
    }
    reading->left -= count;
    if (reading->left > 0) {
        QTimer::singleShot(0, this, [this, reading] { readSlice(reading); });
        return;
    }
    emit received(reading->paths, reading->activationToken);
}

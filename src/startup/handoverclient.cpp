// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/handoverclient.h"

#include "common/pathbytes.h"
#include "intake/commandline.h"
#include "startup/handovermessage.h"
#include "startup/handoverserver.h"
#include "startup/handovertexts.h"
#include "startup/runtimefolder.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// The running Taufwerk may have taken its lock a moment ago and not be
// listening yet: it gets this long to start.
constexpr int connectWithinMs = 5000;
constexpr int retryAfterMs = 50;
// Long enough for a window that is busy with a long batch to look up.
constexpr int answerWithinMs = 10000;

bool connectWithin(QLocalSocket &socket, const QString &serverName, QDeadlineTimer deadline)
{
    for (;;) {
        socket.connectToServer(serverName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            return true;
        const bool notYetListening = socket.error() == QLocalSocket::ServerNotFoundError ||
                                     socket.error() == QLocalSocket::ConnectionRefusedError;
        if (!notYetListening || deadline.remainingTime() <= retryAfterMs)
            return false;
        QThread::msleep(retryAfterMs);
    }
}

bool sendAll(QLocalSocket &socket, const QByteArray &message, QDeadlineTimer deadline)
{
    if (socket.write(message) != message.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

bool answered(QLocalSocket &socket, QDeadlineTimer deadline)
{
    const QByteArrayView expected = HandOverMessage::reply();
    while (socket.bytesAvailable() < expected.size()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.read(expected.size()) == expected;
}

std::optional<Failure> sendMessage(HandOverMessage::Writer &&message)
{
    if (message.pathCount() == 0 && !message.tooLarge())
        return std::nullopt;
    std::optional<Failure> failure = handOver(HandOverServer::name(), std::move(message).finish());
    if (failure)
        failure->reason.prepend(QString::fromUtf8(HandOverTexts::notHandedOver));
    return failure;
}

} // namespace

std::optional<Failure> handOver(const QString &serverName, const QByteArray &message)
{
    if (message.isEmpty())
        return Failure{0, u"Es sind zu viele Dateien auf einmal."_s};
    if (serverName.isEmpty())
        return runtimeFolderMissing();
    QLocalSocket socket;
    if (!connectWithin(socket, serverName, QDeadlineTimer(connectWithinMs)))
        return Failure{int(socket.error()),
                       u"Das laufende Taufwerk nimmt keine Dateien an: "_s + socket.errorString()};
    const QDeadlineTimer deadline(answerWithinMs);
    if (!sendAll(socket, message, deadline) || !answered(socket, deadline))
        return Failure{int(socket.error()), QString::fromUtf8(HandOverTexts::notTaken)};
    return std::nullopt;
}

std::optional<Failure> handOverFiles(const PathBatch &files, const QByteArray &activationToken)
{
    HandOverMessage::Writer message(activationToken);
    for (qsizetype i = 0; i < files.size(); ++i)
        message.append(PathBytes::encode(files.at(i)));
    return sendMessage(std::move(message));
}

std::optional<Failure> handOverFiles(const StartArguments &arguments,
                                     const QByteArray &activationToken)
{
    HandOverMessage::Writer message(activationToken);
    message.reserve(arguments.byteSize() + arguments.count() * HandOverMessage::Writer::costOf(0));
    arguments.forEachPath([&message](QByteArrayView path) { message.append(path); });
    return sendMessage(std::move(message));
}

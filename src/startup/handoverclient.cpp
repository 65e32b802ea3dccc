// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/handoverclient.h"

#include "common/pathbytes.h"
#include "common/runtimefolder.h"
#include "intake/commandline.h"
#include "startup/handovermessage.h"
#include "startup/handoverserver.h"
#include "startup/handovertexts.h"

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
// A Taufwerk whose window has closed lets its lock go at once and ends within
// a moment; one that does not in this time is not ending.
constexpr int lockFreeWithinMs = 10000;

// Whether the running Taufwerk has let its lock go: then this start holds it.
bool tookLock(std::unique_ptr<SingleInstance> &instance)
{
    instance = std::make_unique<SingleInstance>();
    return instance->state() != SingleInstance::State::HeldElsewhere;
}

enum class Reached { Connected, LockFree, No };

// A Taufwerk that stops listening as its window closes lets its lock go next.
Reached connectWithin(QLocalSocket &socket, const QString &serverName, QDeadlineTimer deadline,
                      std::unique_ptr<SingleInstance> &instance)
{
    for (;;) {
        socket.connectToServer(serverName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            return Reached::Connected;
        const bool notYetListening = socket.error() == QLocalSocket::ServerNotFoundError ||
                                     socket.error() == QLocalSocket::ConnectionRefusedError;
        if (notYetListening && tookLock(instance))
            return Reached::LockFree;
        if (!notYetListening || deadline.remainingTime() <= retryAfterMs)
            return Reached::No;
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

// The reply, or nothing when none came in time.
QByteArray answer(QLocalSocket &socket, QDeadlineTimer deadline)
{
    const qsizetype size = HandOverMessage::reply().size();
    while (socket.bytesAvailable() < size) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    return socket.read(size);
}

// The window has closed, and the process lets its lock go on its way out.
HandOverEnd takeOver(std::unique_ptr<SingleInstance> &instance)
{
    const QDeadlineTimer deadline(lockFreeWithinMs);
    while (!tookLock(instance)) {
        if (deadline.hasExpired())
            return {false, Failure::inWords(QString::fromUtf8(HandOverTexts::stillClosing))};
        QThread::msleep(retryAfterMs);
    }
    return {true, std::nullopt};
}

HandOverEnd sendMessage(HandOverMessage::Writer &&message,
                        std::unique_ptr<SingleInstance> &instance)
{
    if (message.pathCount() == 0 && !message.tooLarge())
        return {};
    HandOverEnd end = handOver(HandOverServer::name(), std::move(message).finish(), instance);
    if (end.failure)
        end.failure->text.prepend(QString::fromUtf8(HandOverTexts::notHandedOver));
    return end;
}

} // namespace

HandOverEnd handOver(const QString &serverName, const QByteArray &message,
                     std::unique_ptr<SingleInstance> &instance)
{
    if (message.isEmpty())
        return {false, Failure::inWords(u"Es sind zu viele Dateien auf einmal."_s)};
    if (serverName.isEmpty())
        return {false, runtimeFolderMissing()};
    QLocalSocket socket;
    switch (connectWithin(socket, serverName, QDeadlineTimer(connectWithinMs), instance)) {
    case Reached::Connected:
        break;
    case Reached::LockFree:
        return {true, std::nullopt};
    case Reached::No:
        return {false, Failure::inWords(u"Das laufende Taufwerk nimmt keine Dateien an: "_s +
                                            socket.errorString(),
                                        SystemError::localSocket(int(socket.error())))};
    }
    const QDeadlineTimer deadline(answerWithinMs);
    const QByteArray reply =
        sendAll(socket, message, deadline) ? answer(socket, deadline) : QByteArray();
    if (reply == HandOverMessage::reply())
        return {};
    if (reply == HandOverMessage::closingReply())
        return takeOver(instance);
    return {false, Failure::inWords(QString::fromUtf8(HandOverTexts::notTaken),
                                    SystemError::localSocket(int(socket.error())))};
}

HandOverEnd handOverFiles(const PathBatch &files, const QByteArray &activationToken,
                          std::unique_ptr<SingleInstance> &instance)
{
    HandOverMessage::Writer message(activationToken);
    for (qsizetype i = 0; i < files.size(); ++i)
        message.append(PathBytes::encode(files.at(i)));
    return sendMessage(std::move(message), instance);
}

HandOverEnd handOverFiles(const StartArguments &arguments, const QByteArray &activationToken,
                          std::unique_ptr<SingleInstance> &instance)
{
    HandOverMessage::Writer message(activationToken);
    message.reserve(arguments.byteSize() + arguments.count() * HandOverMessage::Writer::costOf(0));
    arguments.forEachPath([&message](QByteArrayView path) { message.append(path); });
    return sendMessage(std::move(message), instance);
}

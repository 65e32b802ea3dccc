// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/handoverline.h"

#include <QLocalSocket>

using HandOverClient::Clock;

namespace {

// Milliseconds left until the deadline, never below 0. Once the deadline has passed, Qt's waits
// get 0 and do not wait, rather than -1, which QLocalSocket takes as waiting without end.
int msecondsUntil(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::max<decltype(left)>(left, 0));
}

// The named pipe QLocalServer listens on, through QLocalSocket.
class PipeLine : public HandOverClient::Line {
public:
    QLocalSocket socket;

    bool send(std::string_view bytes, Clock::time_point deadline) override
    {
        if (socket.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            return false;
        // write() only queues the bytes. This loop waits until the pipe has taken all of them,
        // each wait limited to what is left of the deadline.
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(msecondsUntil(deadline)))
                return false;
        }
        return true;
    }

    bool receive(std::span<char> into, Clock::time_point deadline) override
    {
        // Waits until at least into.size() bytes have arrived, so the read below takes exactly
        // that many; any bytes beyond them stay in the socket.
        while (socket.bytesAvailable() < qint64(into.size())) {
            if (!socket.waitForReadyRead(msecondsUntil(deadline)))
                return false;
        }
        return socket.read(into.data(), qint64(into.size())) == qint64(into.size());
    }
};

} // namespace

HandOverConnection connectForHandOver(const QString &serverName, Clock::time_point deadline)
{
    // The socket lives in the line from the start, so that on success the connected line itself
    // goes to the caller.
    auto line = std::make_unique<PipeLine>();
    line->socket.connectToServer(serverName);
    if (line->socket.waitForConnected(msecondsUntil(deadline)))
        return {std::move(line), false, {}};
    const QLocalSocket::LocalSocketError error = line->socket.error();
    // Either error means nobody listens under the name yet; the failure is filled in either way,
    // with the socket's own text.
    const bool notListening =
        error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
    return {nullptr, notListening,
            Failure::inWords(line->socket.errorString(), SystemError::localSocket(int(error)))};
}

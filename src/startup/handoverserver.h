// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "intake/pathbatch.h"

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalSocket;

// Takes the paths that later starts of Taufwerk hand over. Every connection is
// read as its bytes come, so a slow or silent sender never holds up the
// window; one that does not send a whole message in time, or sends anything
// but a message of absolute paths, is dropped without a word. A few wait at
// a time; a new connection is never refused for them, the oldest makes room.
// A whole message is read a few thousand paths at a time, with the other
// connections' in between: a short one waits for no million paths.
class HandOverServer : public QObject {
    Q_OBJECT

public:
    explicit HandOverServer(QObject *parent = nullptr);

    // Where the running Taufwerk listens: beside the instance lock in the
    // user's runtime folder. Empty when there is no such folder.
    static QString name();

    // Only the holder of the instance lock may listen: it knows that a socket
    // left under the name belongs to an instance that has ended. Others
    // cannot connect: the socket is the user's alone. Answers why it cannot
    // listen, if it cannot.
    std::optional<Failure> listen(const QString &name);
    // The window has closed: no new connection is taken, and a message that
    // is still on its way is answered with the closing reply, its paths
    // dropped. The name is free again before the instance lock goes, so a
    // start that takes the lock next listens under it undisturbed.
    void close();

signals:
    // The absolute paths of one message, in the program's spelling, and the
    // sender's activation token (empty when it had none). The sender has been
    // told that they arrived.
    void received(const PathBatch &paths, const QByteArray &activationToken);

private:
    void acceptConnections();
    void dropOldestWaiting();
    void drop(QLocalSocket *socket);
    // A whole message while its paths are read.
    struct Reading {
        QByteArray message;
        QByteArray activationToken;
        qsizetype at; // where the next path's length stands
        qsizetype left;
        PathBatch paths;
    };

    void read(QLocalSocket *socket);
    void answer(QLocalSocket *socket, QByteArrayView reply);
    void readSlice(const std::shared_ptr<Reading> &reading);

    // Connections still waiting for their message, oldest first; outlives
    // the server's sockets.
    QList<QLocalSocket *> m_open;
    QLocalServer m_server;
    bool m_closing = false;
};

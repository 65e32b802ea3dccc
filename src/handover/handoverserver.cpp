#include "handover/handoverserver.h"

#include "common/pathbytes.h"
#include "handover/handovermessage.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A later start sends its message at once; one that has not in this time
// never will.
constexpr int messageTimeoutMs = 5000;
// Enough for people starting Taufwerk by hand; more can only be a program gone astray.
constexpr int maxOpenConnections = 8;

// A later start sends absolute paths only: it alone knew where it started.
std::optional<PathBatch> absolutePaths(const std::optional<QList<QByteArray>> &paths)
{
    if (!paths)
        return std::nullopt;
    PathBatch batch;
    for (const QByteArray &bytes : *paths) {
        const QString path = PathBytes::decode(bytes);
        if (!QDir::isAbsolutePath(path) || path.startsWith(u':'))
            return std::nullopt;
        batch.append(path);
    }
    return batch;
}

} // namespace

HandOverServer::HandOverServer(QObject *parent) : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &HandOverServer::acceptConnections);
}

QString HandOverServer::name()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(u"taufwerk.socket"_s);
}

bool HandOverServer::listen(const QString &name)
{
    QLocalServer::removeServer(name);
    return m_server.listen(name);
}

void HandOverServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (m_open >= maxOpenConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        // The message's size is capped, and so is what waits unread.
        socket->setReadBufferSize(HandOverMessage::maxSize);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        QTimer::singleShot(messageTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        read(socket);
    }
}

void HandOverServer::read(QLocalSocket *socket)
{
    const qsizetype size =
        HandOverMessage::announcedSize(socket->peek(HandOverMessage::headerSize));
    if (size == 0 || (size > 0 && socket->bytesAvailable() < size))
        return; // more to come
    const std::optional<HandOverMessage::Contents> contents =
        size < 0 ? std::nullopt : HandOverMessage::read(socket->read(size));
    const std::optional<PathBatch> paths = contents ? absolutePaths(contents->paths) : std::nullopt;
    if (!paths) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Read once: whatever the sender adds is not looked at.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(HandOverMessage::reply().toByteArray());
    socket->disconnectFromServer();
    emit received(*paths, contents->activationToken);
}

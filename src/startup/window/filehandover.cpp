// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/window/filehandover.h"

#include "app/mainwindow.h"
#include "startup/handoverserver.h"
#include "startup/window/activationtoken.h"

#include <QApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int modalCheckEveryMs = 200;
// Long enough for a window manager to hand the focus over.
constexpr int focusGivenWithinMs = 1000;

} // namespace

FileHandOver::FileHandOver(MainWindow *window, const QString &serverName)
    : QObject(window), m_window(window), m_server(new HandOverServer), m_retry(new QTimer(this))
{
    m_retry->setInterval(modalCheckEveryMs);
    connect(m_retry, &QTimer::timeout, this, &FileHandOver::deliver);
    // The server reads and answers on a thread of its own: a start waits for
    // its answer, never for the window to list what the start before it
    // handed over, and the window never waits for a message to be read.
    m_server->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    connect(m_server, &HandOverServer::received, this, &FileHandOver::receive);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_server, [this, &serverName] { m_listenFailure = m_server->listen(serverName); },
        Qt::BlockingQueuedConnection);
}

FileHandOver::~FileHandOver()
{
    m_thread.quit();
    m_thread.wait();
}

void FileHandOver::close()
{
    QMetaObject::invokeMethod(m_server, &HandOverServer::close, Qt::BlockingQueuedConnection);
}

void FileHandOver::receive(const PathBatch &paths, const QByteArray &activationToken)
{
    if (paths.isEmpty())
        return;
    m_waiting.append(paths);
    // Batches that arrive while the window lists another are listed
    // together: one merge into a long list, not one for each.
    if (!m_deliverySoon) {
        m_deliverySoon = true;
        QMetaObject::invokeMethod(this, &FileHandOver::deliver, Qt::QueuedConnection);
    }
    bringForward(activationToken);
}

// Files that arrive unseen look as if nothing happened: the window comes to
// the front, and where the desktop keeps the focus elsewhere it asks for
// attention instead.
void FileHandOver::bringForward(const QByteArray &activationToken)
{
    QWidget *window = m_window->window();
    ActivationToken::use(activationToken);
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    QTimer::singleShot(focusGivenWithinMs, window, [window] {
        if (!window->isActiveWindow())
            QApplication::alert(window);
    });
}

void FileHandOver::deliver()
{
    m_deliverySoon = false;
    if (m_waiting.isEmpty())
        return;
    if (QApplication::activeModalWidget()) {
        m_retry->start();
        return;
    }
    m_retry->stop();
    QList<PathBatch> batches = std::exchange(m_waiting, {});
    PathBatch &all = batches.first();
    for (qsizetype i = 1; i < batches.size(); ++i)
        all.append(batches[i]);
    m_window->listFiles(all, FileListModel::Arrival::InASeries);
}

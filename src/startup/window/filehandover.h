// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "intake/pathbatch.h"

#include <QList>
#include <QObject>
#include <QThread>

#include <optional>

class MainWindow;
class HandOverServer;
class QTimer;

// The running window's end of the hand-over: files that later starts of
// Taufwerk were given arrive in its file list as a drop of them would, those
// of starts that come while it lists others as one.
// While a modal dialog is open (a question, a rename in progress) the window
// is in the middle of something a drop could not reach either; the files wait
// until it is closed.
class FileHandOver : public QObject {
    Q_OBJECT

public:
    // Listens under serverName for the window, which owns this.
    FileHandOver(MainWindow *window, const QString &serverName);
    ~FileHandOver() override;

    // Why it cannot listen, if it cannot: later starts then cannot hand over.
    const std::optional<Failure> &listenFailure() const { return m_listenFailure; }
    // The window has closed: later starts are told so, and take nothing here.
    void close();

private:
    void receive(const PathBatch &paths, const QByteArray &activationToken);
    void bringForward(const QByteArray &activationToken);
    void deliver();

    MainWindow *m_window;
    QThread m_thread;
    HandOverServer *m_server = nullptr; // lives on m_thread
    QTimer *m_retry = nullptr;
    QList<PathBatch> m_waiting;
    bool m_deliverySoon = false;
    std::optional<Failure> m_listenFailure;
};

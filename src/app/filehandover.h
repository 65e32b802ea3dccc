#pragma once

#include "intake/pathbatch.h"

#include <QList>
#include <QObject>

class MainWindow;
class HandOverServer;
class QTimer;

// The running window's end of the hand-over: files that later starts of
// Taufwerk were given arrive in its file list, each start's as one drop.
// While a modal dialog is open (a question, a rename in progress) the window
// is in the middle of something a drop could not reach either; the files wait
// until it is closed.
class FileHandOver : public QObject {
    Q_OBJECT

public:
    // Listens under serverName for the window, which owns this.
    FileHandOver(MainWindow *window, const QString &serverName);

    bool isListening() const { return m_listening; }
    QString errorString() const;

private:
    void receive(const PathBatch &paths, const QByteArray &activationToken);
    void bringForward(const QByteArray &activationToken);
    void deliver();

    MainWindow *m_window;
    HandOverServer *m_server = nullptr;
    QTimer *m_retry = nullptr;
    QList<PathBatch> m_waiting;
    bool m_listening = false;
};

// The other end, for a start while Taufwerk runs: hands the files over with
// the start's activation token and answers why that failed, or nothing when
// it worked (or there were none).
QString handOverFiles(const PathBatch &files, const QByteArray &activationToken = {});

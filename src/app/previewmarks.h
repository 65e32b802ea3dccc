// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rename/renamecheck.h"

#include <QDeadlineTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <optional>

class FileListModel;
class QListView;
class QWidget;

// Marks the preview's rows that "Umbenennen" will fail: each check runs on
// another thread on a snapshot of the rows, and its marks show when it ends;
// the marks before stay until then, so F8 always has something to walk. A
// change of the rows drops the check under way, so that no mark ever lands on
// a row it was not foretold for.
//
// The marks follow the disk too: the folders the last check looked into are
// watched, and a change in one of them checks again, at least once a second
// while a folder keeps changing. A list spread over more folders than the
// watch takes, or with a folder the system would not watch, is checked again
// when the window is activated instead. F8, anywhere in the window, selects
// the next marked row in the file list.
class PreviewMarks : public QObject {
    Q_OBJECT

public:
    PreviewMarks(FileListModel *model, QListView *fileList, QWidget *window);

    // Checks the rows as they are now, in place of any older check.
    void check();
    // Drops the check under way, if any.
    void cancel() { m_check.cancel(); }
    bool isChecking() const { return m_check.isChecking(); }
    // The name rules of the rows' folders, as the last check found them.
    const QHash<QString, NameRules> &nameRules() const { return m_check.nameRules(); }

    // While "Umbenennen" runs nothing is checked or watched: its own changes
    // in the folders are no news. Resuming checks what is left once.
    void pause();
    void resume();

    // Beyond this many folders none is watched. Each watch takes one of the
    // user's inotify watches (8192 on a usual Linux), shared by every program.
    void setFolderLimit(qsizetype limit);
    const QFileSystemWatcher &watcher() const { return m_watcher; }

    void selectNextMark();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showChecked(const QList<RenameOutcome> &outcomes);
    void watch(const QStringList &folders);
    bool watchAll(const QStringList &folders);
    void checkSoon();
    void checkForTheDisk();

    FileListModel *m_model;
    QListView *m_fileList;
    RenameCheck m_check;
    QFileSystemWatcher m_watcher;
    std::optional<QSet<QString>> m_wanted; // the folders last asked to be watched
    // A burst of changes in the folders (a copy of many files) makes one
    // check; one that goes on (a download, a camera import) one a second.
    QTimer m_settle;
    QDeadlineTimer m_burstDeadline;
    qsizetype m_folderLimit = 512;
    bool m_tooManyFolders = false;
    bool m_unwatchedFolders = false; // the system refused to watch one
    bool m_paused = false;
    // The disk changed while a check ran: another follows it.
    bool m_checkAgain = false;
};

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rename/filenamerules.h"
#include "rename/renameoutcome.h"

#include <QChar>
#include <QDir>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>

// The rows of one check, as the list held them when it started. Both
// functions run on the worker thread, so they must read only what they hold
// themselves: copies of the list's implicitly shared data are cheap and safe
// to read there while the list goes on changing.
struct RenameRows {
    qsizetype count = 0;
    std::function<QString(qsizetype row)> path;
    std::function<void(qsizetype row, QString &out)> appendNewName;
};

// Foretells the outcome of "Umbenennen" for every row on a worker thread, so
// that typing never waits for the disk. Only the latest check is reported: a
// newer start cancels the older one, and so does cancel().
class RenameCheck : public QObject {
    Q_OBJECT

public:
    explicit RenameCheck(QChar separator = QDir::separator(), QObject *parent = nullptr);
    ~RenameCheck() override;

    // Starts checking rows and answers the check's generation, which its
    // finished() will carry.
    quint64 start(RenameRows rows);
    // Drops the running check, if any: it is never reported.
    void cancel();
    // Whether a check is running whose outcomes are still to be reported.
    bool isChecking() const { return m_checking; }

    // The folders the check reported last looked into: each row's own and
    // the one its new name puts it in, as far as they differ, in no order.
    // Collecting stops one past the limit, so a caller learns that there are
    // more without holding a folder per row of a long list.
    const QStringList &folders() const { return m_folders; }
    // The name rules of each row's own folder, as the check reported last
    // found them: "Umbenennen" takes them, so that it asks no file system,
    // which may not answer, on the window's thread.
    const QHash<QString, NameRules> &nameRules() const { return m_nameRules; }
    void setFolderLimit(qsizetype limit) { m_folderLimit = limit; }

signals:
    // One outcome per row, in row order, from the latest check started.
    void finished(quint64 generation, const QList<RenameOutcome> &outcomes);

private:
    // What one check hands back from its worker.
    struct Checked {
        QList<RenameOutcome> outcomes;
        QStringList folders;
        QHash<QString, NameRules> nameRules;
    };
    void deliver(quint64 generation, const QFuture<Checked> &future);

    QChar m_separator;
    quint64 m_generation = 0;
    bool m_checking = false;
    qsizetype m_folderLimit = 1024;
    QStringList m_folders;
    QHash<QString, NameRules> m_nameRules;
    QFuture<Checked> m_running;
    // One worker: a newer check starts once the older one has seen that it
    // is cancelled, which it looks for every few hundred rows. A worker held
    // by a disk that no longer answers is never waited for: the pool is left
    // to it when the check goes.
    std::unique_ptr<QThreadPool> m_pool;
};

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renamecheck.h"

#include "rename/renamedisk.h"
#include "rename/renameprediction.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Rows checked between two looks at whether the check is cancelled.
constexpr qsizetype rowsBetweenLooks = 256;

void predictRows(QPromise<QList<RenameOutcome>> &promise, const RenameRows &rows, QChar separator)
{
    SystemDisk disk;
    RenamePrediction prediction(disk, separator);
    QList<RenameOutcome> outcomes;
    outcomes.reserve(rows.count);
    QString newName; // one string for all rows of a long list
    for (qsizetype row = 0; row < rows.count; ++row) {
        if (row % rowsBetweenLooks == 0 && promise.isCanceled())
            return;
        newName.resize(0);
        rows.appendNewName(row, newName);
        outcomes.append(prediction.predictRow(rows.path(row), newName));
    }
    promise.addResult(std::move(outcomes));
}

} // namespace

RenameRows RenameRows::of(const QStringList &paths, const QStringList &newNames)
{
    return {paths.size(), [paths](qsizetype row) { return paths.at(row); },
            [newNames](qsizetype row, QString &out) { out += newNames.at(row); }};
}

RenameCheck::RenameCheck(QChar separator, QObject *parent) : QObject(parent), m_separator(separator)
{
    m_pool.setMaxThreadCount(1);
}

RenameCheck::~RenameCheck()
{
    cancel(); // the pool waits for its worker, which stops at its next look
}

quint64 RenameCheck::start(RenameRows rows)
{
    cancel();
    const quint64 generation = m_generation;
    m_checking = true;
    m_running = QtConcurrent::run(&m_pool, predictRows, std::move(rows), m_separator);
    auto *watcher = new QFutureWatcher<QList<RenameOutcome>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        deliver(generation, watcher->future());
    });
    watcher->setFuture(m_running);
    return generation;
}

void RenameCheck::cancel()
{
    m_running.cancel();
    m_checking = false;
    ++m_generation; // whatever is still on its way is stale now
}

void RenameCheck::deliver(quint64 generation, const QFuture<QList<RenameOutcome>> &future)
{
    if (generation != m_generation || future.isCanceled() || future.resultCount() == 0)
        return;
    m_checking = false;
    emit finished(generation, future.result());
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renamecheck.h"

#include "rename/batchplan.h"
#include "rename/pathparts.h"
#include "rename/renamedisk.h"
#include "rename/renameplan.h"
#include "rename/renameprediction.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// Rows checked between two looks at whether the check is cancelled.
constexpr qsizetype rowsBetweenLooks = 256;
// A cancelled worker that is not held by the disk stops long before this.
constexpr int workerStopsWithinMs = 200;

// A pool whose worker did not stop in time is most likely held by a disk that
// no longer answers (a stopped FUSE daemon, an unreachable share): the window
// closes and the process ends without it, and the end of the process takes
// the thread with it. Kept here rather than lost, and deleted once idle when
// the next one is left.
void leaveToItsWorker(std::unique_ptr<QThreadPool> pool)
{
    static auto *const leftBehind = new QList<QThreadPool *>;
    leftBehind->removeIf([](QThreadPool *left) {
        if (left->activeThreadCount() > 0)
            return false;
        delete left;
        return true;
    });
    leftBehind->append(pool.release());
}

// The distinct folders of a walk over the rows. The rows are sorted by path,
// so a row's folder is mostly the one before it: only a new one is hashed.
class FolderSet {
public:
    explicit FolderSet(qsizetype limit) : m_limit(limit) {}

    // Each row's own folder, and the one its new name puts it in, if another.
    void addRow(QStringView path, QStringView newName, QChar separator)
    {
        const QStringView directory = PathParts::of(path, separator).directory(path);
        add(m_lastOwn, directory, {});
        const qsizetype lastPart = lastSeparator(newName, separator) + 1;
        if (lastPart > 0)
            add(m_lastTarget, directory, newName.first(lastPart));
    }
    QStringList list() const { return m_seen.values(); }

private:
    void add(QString &last, QStringView directory, QStringView below)
    {
        if (last.size() == directory.size() + below.size() && last.startsWith(directory) &&
            QStringView(last).sliced(directory.size()) == below)
            return;
        last = directory.toString();
        last += below;
        if (m_seen.size() <= m_limit)
            m_seen.insert(last);
    }

    qsizetype m_limit;
    QSet<QString> m_seen;
    QString m_lastOwn, m_lastTarget;
};

struct CheckJob {
    RenameRows rows;
    QChar separator;
    qsizetype folderLimit;
};

bool isTried(const RenameOutcome &outcome)
{
    return outcome.kind() != RenameOutcome::Skipped && outcome.kind() != RenameOutcome::Unchanged &&
           outcome.kind() != RenameOutcome::InvalidName;
}

// The plan reads every row once in list order before it reads any again, and
// the rows are foretold in list order as it goes: where no row's name is held
// by another listed row, that is the order the batch takes, and the outcomes
// stand. Only where one is are the rows foretold again, in the plan's order.
template <typename Checked> void predictRows(QPromise<Checked> &promise, const CheckJob &job)
{
    SystemDisk disk;
    std::optional<RenamePrediction> prediction(std::in_place, disk, job.separator);
    FolderSet folders(job.folderLimit);
    // Every row's folder, whatever its new name: a name typed after this
    // check is renamed with these rules.
    FolderNameRules rules;
    Checked checked;
    checked.outcomes.reserve(job.rows.count);
    bool cancelled = false;
    QString newName; // one string for all rows of a long list
    const auto read = [&](qsizetype row, QString &oldPath, QString &newPath) {
        if (cancelled || (row % rowsBetweenLooks == 0 && (cancelled = promise.isCanceled())))
            return false;
        newName.resize(0);
        job.rows.appendNewName(row, newName);
        oldPath = job.rows.path(row);
        if (row < checked.outcomes.size()) // read again: only the new path is asked for
            return planRename(oldPath, newName, job.separator, newPath, rules).kind ==
                   RenamePlan::Try;
        checked.outcomes.append(prediction->predictRow(oldPath, newName));
        folders.addRow(oldPath, newName, job.separator);
        rules(PathParts::of(oldPath, job.separator).directory(oldPath));
        if (!isTried(checked.outcomes.last()))
            return false;
        setNewPath(newPath, PathParts::of(oldPath, job.separator).directory(oldPath), newName,
                   job.separator);
        return true;
    };
    // The folders a new name leads into are asked too, but are none of a row's own.
    FolderNameRules targetRules;
    const BatchPlan plan =
        planBatch({job.rows.count, read, caseFolding(targetRules, job.separator)});
    if (cancelled)
        return;
    if (std::any_of(plan.holders.cbegin(), plan.holders.cend(),
                    [](qsizetype h) { return h >= 0; })) {
        prediction.emplace(disk, job.separator);
        prediction->predictPlan(
            plan,
            [&job](qsizetype row, QString &oldPath, QString &name) {
                oldPath = job.rows.path(row);
                name.resize(0);
                job.rows.appendNewName(row, name);
            },
            checked.outcomes, [&promise] { return promise.isCanceled(); });
        if (promise.isCanceled())
            return;
    }
    checked.folders = folders.list();
    checked.nameRules = rules.found();
    promise.addResult(std::move(checked));
}

} // namespace

RenameCheck::RenameCheck(QChar separator, QObject *parent)
    : QObject(parent), m_separator(separator), m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(1);
}

// The worker stops at its next look, unless the disk holds it.
RenameCheck::~RenameCheck()
{
    cancel();
    if (!m_pool->waitForDone(workerStopsWithinMs))
        leaveToItsWorker(std::move(m_pool));
}

quint64 RenameCheck::start(RenameRows rows)
{
    cancel();
    const quint64 generation = m_generation;
    m_checking = true;
    m_running = QtConcurrent::run(m_pool.get(), predictRows<Checked>,
                                  CheckJob{std::move(rows), m_separator, m_folderLimit});
    // The outcomes are shown as soon as they are there: the worker then still
    // frees what it read, row by row, and that is no part of the check.
    auto *watcher = new QFutureWatcher<Checked>(this);
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this,
            [this, watcher, generation] { deliver(generation, watcher->future()); });
    connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(m_running);
    return generation;
}

void RenameCheck::cancel()
{
    m_running.cancel();
    m_checking = false;
    ++m_generation; // whatever is still on its way is stale now
}

void RenameCheck::deliver(quint64 generation, const QFuture<Checked> &future)
{
    if (generation != m_generation || future.isCanceled() || future.resultCount() == 0)
        return;
    m_checking = false;
    const Checked checked = future.result();
    m_folders = checked.folders;
    m_nameRules = checked.nameRules;
    emit finished(generation, checked.outcomes);
}

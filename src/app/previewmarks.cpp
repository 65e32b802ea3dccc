// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/previewmarks.h"

#include "app/filelistmodel.h"
#include "rename/renamedisk.h"

#include <QDir>
#include <QEvent>
#include <QKeySequence>
#include <QListView>
#include <QSet>
#include <QShortcut>

#include <algorithm>
#include <atomic>

namespace {

// Long enough to take a copy of many files as one change, short enough that
// a name taken elsewhere is marked well within a second.
constexpr int settleMilliseconds = 150;
// A folder that changes more often than that still gets its marks.
constexpr int longestWaitMilliseconds = 1000;

// The handler in place before withoutRefusedWatches, kept once known: a
// message another thread logs while the watches are added goes on to it.
std::atomic<QtMessageHandler> passedOn = nullptr;

// Qt's watcher warns on standard error of each folder the kernel will not
// watch (once all the user's watches are taken, say) and hands it back: it
// is checked whenever the window is activated, which is what the user sees.
void withoutRefusedWatches(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (message.startsWith(u"inotify_add_watch("))
        return;
    if (const QtMessageHandler next = passedOn.load())
        next(type, context, message);
}

} // namespace

PreviewMarks::PreviewMarks(FileListModel *model, QListView *fileList, QWidget *window)
    : QObject(window), m_model(model), m_fileList(fileList)
{
    m_check.setFolderLimit(m_folderLimit);
    connect(&m_check, &RenameCheck::finished, this,
            [this](quint64, const QList<RenameOutcome> &outcomes) { showChecked(outcomes); });
    // Rows that move, arrive or go make the check under way stale; whoever
    // changed them checks again.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, &PreviewMarks::cancel);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &PreviewMarks::cancel);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &PreviewMarks::cancel);
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, &PreviewMarks::cancel);
    // Rows taken off can free names the rows left want; an empty list needs
    // no watch.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &PreviewMarks::checkSoon);
    connect(m_model, &QAbstractItemModel::modelReset, this, &PreviewMarks::check);

    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &PreviewMarks::checkForTheDisk);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PreviewMarks::checkSoon);
    window->installEventFilter(this);

    auto *nextMark = new QShortcut(QKeySequence(Qt::Key_F8), window);
    nextMark->setContext(Qt::WindowShortcut);
    connect(nextMark, &QShortcut::activated, this, &PreviewMarks::selectNextMark);
}

// Rows that all keep their plain names (a drop into a list no run has named)
// cannot fail: nothing to check, nothing to watch.
void PreviewMarks::check()
{
    m_settle.stop();
    m_checkAgain = false;
    if (m_paused)
        return;
    if (m_model->size() == 0 || m_model->namesArePlain()) {
        cancel();
        watch({});
    } else {
        m_check.start(m_model->snapshot());
    }
}

void PreviewMarks::showChecked(const QList<RenameOutcome> &outcomes)
{
    m_model->showOutcomes(outcomes);
    watch(m_check.folders());
    if (m_checkAgain)
        check();
}

void PreviewMarks::watch(const QStringList &folders)
{
    m_tooManyFolders = folders.size() > m_folderLimit;
    QSet<QString> wanted;
    if (!m_tooManyFolders) {
        for (const QString &folder : folders)
            wanted.insert(QDir::cleanPath(folder));
    }
    // Most checks look into the folders of the one before; a folder that is
    // not there (yet) is not asked for again and again.
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    const QStringList watched = m_watcher.directories();
    QStringList gone;
    for (const QString &folder : watched) {
        if (!wanted.remove(folder))
            gone.append(folder);
    }
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    // A folder the new names are to go into may not be there yet: its
    // parent is watched, and the check its creation starts watches it.
    // Those that failed are not watched and asked for again next time.
    m_unwatchedFolders = !wanted.isEmpty() && !watchAll(wanted.values());
}

// Whether every folder that is there is watched now.
bool PreviewMarks::watchAll(const QStringList &folders)
{
    passedOn = qInstallMessageHandler(withoutRefusedWatches);
    const QStringList failed = m_watcher.addPaths(folders);
    qInstallMessageHandler(passedOn);
    SystemDisk disk;
    return std::none_of(failed.begin(), failed.end(),
                        [&disk](const QString &folder) { return disk.isDirectory(folder); });
}

void PreviewMarks::checkSoon()
{
    m_wanted.reset(); // a folder made or removed may change what can be watched
    if (m_paused)
        return;
    if (!m_settle.isActive())
        m_burstDeadline.setRemainingTime(longestWaitMilliseconds);
    m_settle.start(int(std::min<qint64>(settleMilliseconds, m_burstDeadline.remainingTime())));
}

// A check under way may have looked at the changed folder already: the next
// one follows it rather than replace it, so that a folder that keeps changing
// still gets its marks.
void PreviewMarks::checkForTheDisk()
{
    if (isChecking())
        m_checkAgain = true;
    else
        check();
}

// Nor is anything watched meanwhile: every rename would be news to read, and
// the kernel would have to tell of each one.
void PreviewMarks::pause()
{
    cancel();
    m_settle.stop();
    m_checkAgain = false;
    m_paused = true;
    watch({});
}

void PreviewMarks::resume()
{
    m_paused = false;
    check();
}

void PreviewMarks::setFolderLimit(qsizetype limit)
{
    m_folderLimit = limit;
    m_check.setFolderLimit(limit);
}

bool PreviewMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && (m_tooManyFolders || m_unwatchedFolders) &&
        !m_paused)
        checkForTheDisk();
    return QObject::eventFilter(watched, event);
}

// Selecting the row in the file list makes the preview follow, as for any
// selection; the list scrolls it into view. Without a selection the search
// starts at the top: the row Qt makes current on focus is not selected.
void PreviewMarks::selectNextMark()
{
    const QModelIndexList selected = m_fileList->selectionModel()->selectedIndexes();
    const qsizetype row = m_model->nextFailingRow(selected.isEmpty() ? -1 : selected.first().row());
    if (row < 0)
        return;
    const QModelIndex next = m_model->index(int(row), m_fileList->modelColumn());
    m_fileList->setCurrentIndex(next);
    m_fileList->scrollTo(next);
}

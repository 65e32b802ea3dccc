// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "app/batchprogress.h"
#include "app/filelistmodel.h"
#include "app/previewmarks.h"
#include "common/runtimefolder.h"
#include "common/userprompt.h"
#include "rename/batchrename.h"

#include <QDir>
#include <QLineEdit>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Where a batch lists the names it holds reserved for a moment, so that the
// next batch clears away what one killed midway left: beside the instance
// lock, in a folder that lives no longer than the session.
QString reservationJournal()
{
    const std::optional<QString> folder = runtimeFolder();
    return folder ? QDir(*folder).filePath(u"taufwerk-reservations"_s) : QString();
}

// What a batch leaves of the list: the rows it is done with (renamed, or
// with nothing to do), and the disk's reason for each row that failed, by
// the row it keeps once the others have gone.
struct RowsLeft {
    QList<qsizetype> done;
    QHash<qsizetype, QString> refused;
};

BatchRename::Progress shownIn(BatchProgress &progress)
{
    return [&progress](qsizetype through) {
        progress.setDone(through);
        return !progress.isCancelled();
    };
}

// Every row in the order the batch plans them, until the user stops the
// batch: the rows not tried by then stay as they are. The folders' name
// rules are the check's: finding them asks a file system, which may not
// answer, and the window's thread never waits for one. The rows renamed are
// kept in renamed, to be taken back.
BatchRename renameRows(const FileListModel &model, const QHash<QString, NameRules> &nameRules,
                       BatchProgress &&progress, RowsLeft &left, RenamedBatch &renamed)
{
    BatchRename batch(QDir::separator(), reservationJournal());
    batch.setNameRules(FolderNameRules(nameRules));
    batch.setMoved(
        [&renamed](const QString &from, const QString &to) { renamed.append(from, to); });
    const QList<BatchRename::RowEnd> ends = batch.renameAll(model.snapshot(), shownIn(progress));
    for (qsizetype row = 0; row < ends.size(); ++row) {
        switch (ends.at(row).state) {
        case BatchRename::RowEnd::Done:
            left.done.append(row);
            break;
        case BatchRename::RowEnd::Failed:
            left.refused.insert(row - left.done.size(), ends.at(row).failure.text);
            break;
        case BatchRename::RowEnd::NotTried:
            break;
        }
    }
    return batch;
}

} // namespace

// Gives every listed entry the name beside it, inside its own directory. The
// rows renamed leave both lists, and so do the rows that had nothing to do;
// a row that failed stays, marked with the disk's reason, for the user to
// try again. The mask box is emptied, the extension box keeps its text, and
// the rows that failed are reported together at the end. The rows renamed
// and the mask are kept, to take the batch back.
void MainWindow::renameAll()
{
    // The rename never waits for a check, nor shares the disk with one, and
    // its own changes in the watched folders are no news.
    m_marks->pause();
    m_renaming = true;
    RowsLeft left;
    m_lastBatch.clear();
    const BatchRename batch =
        renameRows(*m_model, m_marks->nameRules(),
                   BatchProgress(this, m_model->size(), m_progressShownAfterMs), left, m_lastBatch);
    m_model->removeRowsAt(left.done);
    m_model->showRefusals(left.refused);
    m_lastMask = m_maskEdit->text();
    m_maskEdit->clear();
    m_renaming = false;
    m_marks->resume();
    for (const PathBatch &paths : std::exchange(m_heldBack, {}))
        listFiles(paths);
    if (batch.failureCount() > 0)
        m_prompt->tell(Notice::Error, batch.failureReport());
}

// The entries of the last batch go back to their old names through the same
// plan, and are listed again under them; the mask box gets the batch's mask
// back. An entry renamed, deleted or replaced since fails as any row would,
// and nothing is forced: the entries not taken back stay kept, to be tried
// again.
void MainWindow::takeBackLastBatch()
{
    if (m_lastBatch.isEmpty())
        return;
    m_marks->pause();
    m_renaming = true;
    BatchRename batch(QDir::separator(), reservationJournal());
    QList<BatchRename::RowEnd> ends;
    {
        BatchProgress progress(this, m_lastBatch.size(), m_progressShownAfterMs);
        ends = batch.moveAllReported(m_lastBatch.backwards(), shownIn(progress));
    }
    QStringList back;
    RenamedBatch left(QDir::separator());
    for (qsizetype entry = 0; entry < ends.size(); ++entry) {
        if (ends.at(entry).state == BatchRename::RowEnd::Done)
            back.append(m_lastBatch.oldPath(entry));
        else
            left.append(m_lastBatch.oldPath(entry), m_lastBatch.newPath(entry));
    }
    m_lastBatch = std::move(left);
    m_maskEdit->setText(m_lastMask);
    m_renaming = false;
    m_marks->resume();
    if (back.isEmpty())
        followMask();
    else
        listFiles(PathBatch(back));
    for (const PathBatch &paths : std::exchange(m_heldBack, {}))
        listFiles(paths);
    if (batch.failureCount() > 0)
        m_prompt->tell(Notice::Error, batch.failureReport());
}

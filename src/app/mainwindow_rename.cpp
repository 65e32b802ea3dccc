// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "app/batchprogress.h"
#include "app/filelistmodel.h"
#include "app/previewmarks.h"
#include "common/userprompt.h"
#include "rename/batchrename.h"
#include "startup/runtimefolder.h"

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

// Every row in the order the batch plans them, until the user stops the
// batch: the rows not tried by then stay as they are. The folders' name
// rules are the check's: finding them asks a file system, which may not
// answer, and the window's thread never waits for one.
BatchRename renameRows(const FileListModel &model, const QHash<QString, NameRules> &nameRules,
                       BatchProgress &&progress, RowsLeft &left)
{
    BatchRename batch(QDir::separator(), reservationJournal());
    batch.setNameRules(FolderNameRules(nameRules));
    const QList<BatchRename::RowEnd> ends =
        batch.renameAll(model.snapshot(), [&progress](qsizetype through) {
            progress.setDone(through);
            return !progress.isCancelled();
        });
    for (qsizetype row = 0; row < ends.size(); ++row) {
        switch (ends.at(row).state) {
        case BatchRename::RowEnd::Done:
            left.done.append(row);
            break;
        case BatchRename::RowEnd::Failed:
            left.refused.insert(row - left.done.size(), ends.at(row).failure.reason);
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
// the rows that failed are reported together at the end.
void MainWindow::renameAll()
{
    // The rename never waits for a check, nor shares the disk with one, and
    // its own changes in the watched folders are no news.
    m_marks->pause();
    m_renaming = true;
    RowsLeft left;
    const BatchRename batch =
        renameRows(*m_model, m_marks->nameRules(),
                   BatchProgress(this, m_model->size(), m_progressShownAfterMs), left);
    m_model->removeRowsAt(left.done);
    m_model->showRefusals(left.refused);
    m_maskEdit->clear();
    m_renaming = false;
    m_marks->resume();
    for (const PathBatch &paths : std::exchange(m_heldBack, {}))
        listFiles(paths);
    if (batch.failureCount() > 0)
        m_prompt->tell(Notice::Error, batch.failureReport());
}

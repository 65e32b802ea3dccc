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

// Every row in list order, each against the disk as the rows before left it,
// until the user stops the batch: the rows not tried by then stay as they are.
BatchRename renameRows(const FileListModel &model, BatchProgress &&progress, RowsLeft &left)
{
    BatchRename batch(QDir::separator(), reservationJournal());
    QString oldPath, newName; // one string each for all rows of a long batch
    for (qsizetype i = 0; i < model.size() && !progress.isCancelled(); ++i) {
        model.pathInto(i, oldPath);
        newName.resize(0);
        model.appendNewName(i, newName);
        if (const std::optional<Failure> failure = batch.renameRow(oldPath, newName))
            left.refused.insert(i - left.done.size(), failure->reason);
        else
            left.done.append(i);
        progress.setDone(i + 1);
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
        renameRows(*m_model, BatchProgress(this, m_model->size(), m_progressShownAfterMs), left);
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

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "app/batchprogress.h"
#include "app/filelistmodel.h"
#include "app/previewmarks.h"
#include "common/userprompt.h"
#include "rename/batchrename.h"

#include <QDir>
#include <QLineEdit>

namespace {

// Every row in list order, each against the disk as the rows before left it.
BatchRename renameRows(FileListModel &model, QWidget *window)
{
    BatchRename batch(QDir::separator());
    const qsizetype count = model.size();
    BatchProgress progress(window, count);
    QString newName; // one string for all rows of a long batch
    for (qsizetype i = 0; i < count; ++i) {
        newName.resize(0);
        model.appendNewName(i, newName);
        batch.renameRow(model.path(i), newName);
        progress.setDone(i + 1);
    }
    return batch;
}

} // namespace

// Gives every listed entry the name beside it, inside its own directory, then
// empties both lists and the mask box whatever happened; the extension box
// keeps its text. The rows that failed are reported together at the end.
void MainWindow::renameAll()
{
    // The rename never waits for a check, nor shares the disk with one, and
    // its own changes in the watched folders are no news.
    m_marks->pause();
    const BatchRename batch = renameRows(*m_model, this);
    m_model->clear();
    m_maskEdit->clear();
    m_marks->resume();
    if (batch.failureCount() > 0)
        m_prompt->tell(Notice::Error, batch.failureReport());
}

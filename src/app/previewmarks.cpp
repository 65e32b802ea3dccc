// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/previewmarks.h"

#include "app/filelistmodel.h"

#include <QKeySequence>
#include <QListView>
#include <QShortcut>

PreviewMarks::PreviewMarks(FileListModel *model, QListView *fileList, QWidget *window)
    : QObject(window), m_model(model), m_fileList(fileList)
{
    connect(
        &m_check, &RenameCheck::finished, this,
        [this](quint64, const QList<RenameOutcome> &outcomes) { m_model->showOutcomes(outcomes); });
    // Rows that move, arrive or go make the check under way stale.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, &PreviewMarks::cancel);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &PreviewMarks::cancel);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &PreviewMarks::cancel);
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, &PreviewMarks::cancel);
    auto *nextMark = new QShortcut(QKeySequence(Qt::Key_F8), window);
    nextMark->setContext(Qt::WindowShortcut);
    connect(nextMark, &QShortcut::activated, this, &PreviewMarks::selectNextMark);
}

// Rows that all keep their plain names (a drop into a list no run has named)
// cannot fail: nothing to check.
void PreviewMarks::check()
{
    if (m_model->size() == 0 || m_model->namesArePlain())
        cancel();
    else
        m_check.start(m_model->snapshot());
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

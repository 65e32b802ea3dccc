// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "app/droplistview.h"
#include "app/filelistmodel.h"
#include "app/filepicker.h"
#include "app/listcolumnview.h"
#include "intake/dropintake.h"

#include <QKeySequence>
#include <QMimeData>
#include <QShortcut>

#include <algorithm>

// Rows by keyboard: Delete takes the selected rows off the list, Ctrl+O and
// Ctrl+Shift+O list files or a folder chosen in the desktop's dialog.

void MainWindow::setUpKeys()
{
    for (ListColumnView *list : {static_cast<ListColumnView *>(m_fileList), m_previewList}) {
        auto *remove = new QShortcut(QKeySequence::Delete, list);
        remove->setContext(Qt::WidgetShortcut);
        connect(remove, &QShortcut::activated, this, [this, list] { removeSelectedRows(list); });
    }
    const std::pair<QKeySequence, FilePicker::Entries> choices[] = {
        {QKeySequence::Open, FilePicker::Entries::Files},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), FilePicker::Entries::Folder},
    };
    for (const auto &[keys, entries] : choices) {
        auto *choose = new QShortcut(keys, this);
        choose->setContext(Qt::WindowShortcut);
        connect(choose, &QShortcut::activated, this, [this, entries] { chooseEntries(entries); });
    }
}

// Only the list loses the rows: nothing on the disk is touched.
void MainWindow::removeSelectedRows(const QListView *list)
{
    QList<qsizetype> rows;
    for (const QModelIndex &index : list->selectionModel()->selectedIndexes())
        rows.append(index.row());
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_model->removeRowsAt(rows);
    followMask();
}

// What the dialog chose is taken as a drop of the same entries.
void MainWindow::chooseEntries(FilePicker::Entries entries)
{
    QMimeData chosen;
    chosen.setUrls(m_picker->choose(this, entries));
    listFiles(droppedPaths(&chosen));
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "app/droplistview.h"
#include "app/filelistmodel.h"
#include "app/filepicker.h"
#include "app/listcolumnview.h"
#include "app/previewmarks.h"
#include "intake/dropintake.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>

#include <algorithm>

using namespace Qt::StringLiterals;

// Rows by keyboard: Delete takes the selected rows off the list, Ctrl+O and
// Ctrl+Shift+O list files or a folder chosen in the desktop's dialog, Ctrl+Z
// in the file list takes the last batch back. Both lists offer the same in a
// context menu, for a user who does not know the keys.

namespace {

const QKeySequence folderKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_O);

} // namespace

void MainWindow::setUpKeys()
{
    for (ListColumnView *list : {static_cast<ListColumnView *>(m_fileList), m_previewList}) {
        auto *remove = new QShortcut(QKeySequence::Delete, list);
        remove->setContext(Qt::WidgetShortcut);
        connect(remove, &QShortcut::activated, this, [this, list] { removeSelectedRows(list); });
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](QPoint at) { showListMenu(list, at); });
    }
    auto *takeBack = new QShortcut(QKeySequence::Undo, m_fileList);
    takeBack->setContext(Qt::WidgetShortcut);
    connect(takeBack, &QShortcut::activated, this, &MainWindow::takeBackLastBatch);
    const std::pair<QKeySequence, FilePicker::Entries> choices[] = {
        {QKeySequence::Open, FilePicker::Entries::Files},
        {folderKeys, FilePicker::Entries::Folder},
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

// The menu shows each entry's key, and an entry with nothing to do (no row
// selected, none marked, no batch to take back) is disabled. The menu goes
// when it closes; the keys stay with their shortcuts.
void MainWindow::showListMenu(const QListView *list, QPoint at)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [menu, this](const QString &text, const QKeySequence &keys, bool enabled,
                                  auto handler) {
        QAction *action = menu->addAction(text, keys, this, handler);
        action->setEnabled(enabled);
    };
    add(u"Dateien hinzufügen …"_s, QKeySequence::Open, true,
        [this] { chooseEntries(FilePicker::Entries::Files); });
    add(u"Ordner hinzufügen …"_s, folderKeys, true,
        [this] { chooseEntries(FilePicker::Entries::Folder); });
    menu->addSeparator();
    add(u"Aus der Liste nehmen"_s, QKeySequence::Delete, list->selectionModel()->hasSelection(),
        [this, list] { removeSelectedRows(list); });
    add(u"Nächste markierte Zeile"_s, Qt::Key_F8, m_model->nextFailingRow(-1) >= 0,
        [this] { m_marks->selectNextMark(); });
    menu->addSeparator();
    add(u"Letzte Umbenennung zurücknehmen"_s, QKeySequence::Undo, !m_lastBatch.isEmpty(),
        [this] { takeBackLastBatch(); });
    menu->popup(list->viewport()->mapToGlobal(at));
}

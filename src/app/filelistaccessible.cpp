// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filelistaccessible.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>

#include <algorithm>

namespace {

// The model index of a row in the column the list shows.
QModelIndex indexOfRow(const QListView *view, int row)
{
    const QAbstractItemModel *model = view->model();
    return model ? model->index(row, view->modelColumn(), view->rootIndex()) : QModelIndex();
}

// One row of a list: its text and its description as the model gives them
// for the column the list shows, read afresh each time it is asked.
class ListRowCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ListRowCell(QListView *view, int row) : m_view(view), m_row(row) {}

    int row() const { return m_row; }
    const QListView *view() const { return m_view; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return table(); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {} // the list is not edited
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override
    {
        return QAccessible::queryAccessibleInterface(m_view);
    }

private:
    QModelIndex index() const { return indexOfRow(m_view, m_row); }

    QPointer<QListView> m_view;
    int m_row;
};

// A cell whose row is gone reads nothing; the list forgets it at the next
// change of its rows.
bool ListRowCell::isValid() const
{
    const QAccessibleInterface *list = m_view ? table() : nullptr;
    return list && list->isValid() && index().isValid();
}

QString ListRowCell::text(QAccessible::Text type) const
{
    if (!isValid())
        return {};
    const QModelIndex at = index();
    switch (type) {
    case QAccessible::Name: {
        const QString name = at.data(Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? at.data(Qt::DisplayRole).toString() : name;
    }
    case QAccessible::Description:
        return at.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

QRect ListRowCell::rect() const
{
    if (!isValid())
        return {};
    const QRect shown = m_view->visualRect(index());
    return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::State ListRowCell::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = m_view->selectionMode() != QAbstractItemView::NoSelection;
    state.selected = isSelected();
    state.focusable = true;
    state.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
    // A row scrolled out of the list, as Qt's own lists tell it.
    state.invisible = !m_view->viewport()->rect().intersects(m_view->visualRect(index()));
    return state;
}

void *ListRowCell::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface *>(this)
               : nullptr;
}

bool ListRowCell::isSelected() const
{
    const QItemSelectionModel *selection = isValid() ? m_view->selectionModel() : nullptr;
    return selection && selection->isSelected(index());
}

} // namespace

FileListAccessible::FileListAccessible(QListView *view) : QAccessibleWidget(view, QAccessible::List)
{
}

FileListAccessible::~FileListAccessible()
{
    forgetCellsFrom(0);
}

QListView *FileListAccessible::view() const
{
    return static_cast<QListView *>(widget());
}

QModelIndex FileListAccessible::indexOf(int row) const
{
    return indexOfRow(view(), row);
}

void *FileListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The rows are the list's children; its scroll bars and viewport are not
// worth hearing.
int FileListAccessible::childCount() const
{
    return rowCount();
}

QAccessibleInterface *FileListAccessible::child(int index) const
{
    return cellAt(index, 0);
}

int FileListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *cell = dynamic_cast<const ListRowCell *>(child);
    return cell && cell->view() == view() && cell->isValid() ? cell->row() : -1;
}

QAccessibleInterface *FileListAccessible::childAt(int x, int y) const
{
    const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!view()->viewport()->rect().contains(at))
        return nullptr;
    const QModelIndex index = view()->indexAt(at);
    return index.isValid() ? cellAt(index.row(), 0) : nullptr;
}

QAccessibleInterface *FileListAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? cellAt(current.row(), 0) : nullptr;
}

// Made when first asked for and kept, so that a screen reader gets the same
// cell for the same row again.
QAccessibleInterface *FileListAccessible::cellAt(int row, int column) const
{
    if (column != 0 || !indexOf(row).isValid())
        return nullptr;
    if (const auto known = m_cells.constFind(row); known != m_cells.cend()) {
        if (QAccessibleInterface *cell = QAccessible::accessibleInterface(*known))
            return cell;
    }
    auto *cell = new ListRowCell(view(), row);
    m_cells.insert(row, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QList<QAccessibleInterface *> FileListAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (const int row : selectedRows())
        cells.append(cellAt(row, 0));
    return cells;
}

int FileListAccessible::columnCount() const
{
    return view()->model() ? 1 : 0;
}

int FileListAccessible::rowCount() const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

// The selection may hold other columns of the model (a list that follows
// another selects its own column only); a row counts where its cell here is
// selected.
QList<int> FileListAccessible::selectedRows() const
{
    QList<int> rows;
    const QItemSelectionModel *selection = view()->selectionModel();
    if (!selection)
        return rows;
    for (const QModelIndex &index : selection->selectedIndexes()) {
        if (index.column() == view()->modelColumn() && index.parent() == view()->rootIndex())
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool FileListAccessible::isRowSelected(int row) const
{
    const QItemSelectionModel *selection = view()->selectionModel();
    return selection && selection->isSelected(indexOf(row));
}

// As a click would: where a list holds one selected row, that row becomes
// the current one too.
bool FileListAccessible::selectRow(int row)
{
    QItemSelectionModel *selection = view()->selectionModel();
    const QModelIndex index = indexOf(row);
    if (!selection || !index.isValid() || view()->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    if (view()->selectionMode() == QAbstractItemView::SingleSelection)
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selection->select(index, QItemSelectionModel::Select);
    return true;
}

bool FileListAccessible::unselectRow(int row)
{
    QItemSelectionModel *selection = view()->selectionModel();
    const QModelIndex index = indexOf(row);
    if (!selection || !index.isValid())
        return false;
    selection->select(index, QItemSelectionModel::Deselect);
    return true;
}

// A cell stands for a row number: where rows came or went, the cells from
// there on would now speak for other entries, so they go, and a screen
// reader that asks again gets new ones. Changed texts need nothing: a cell
// reads its row afresh.
void FileListAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    switch (event->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::DataChanged:
        return;
    case QAccessibleTableModelChangeEvent::RowsInserted:
    case QAccessibleTableModelChangeEvent::RowsRemoved:
        forgetCellsFrom(std::max(event->firstRow(), 0));
        return;
    default:
        forgetCellsFrom(0);
        return;
    }
}

void FileListAccessible::forgetCellsFrom(int firstRow)
{
    for (auto cell = m_cells.begin(); cell != m_cells.end();) {
        if (cell.key() < firstRow) {
            ++cell;
            continue;
        }
        QAccessible::deleteAccessibleInterface(cell.value());
        cell = m_cells.erase(cell);
    }
}

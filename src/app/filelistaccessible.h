// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QModelIndex>

class QListView;

// A list view as a screen reader reads it: a table of one column, the model
// column the view shows, one cell per row. Qt's own interface for item views
// reads the model's columns from the first, whatever the view shows: the
// preview would read as a second file list, and a row's reason (its
// accessible description) would never be heard.
//
// Cells are made only for the rows a screen reader asks about, so a list of
// 100,000 rows costs nothing more until one is read; they stand for their
// row, so what they read is always the row's text now.
class FileListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit FileListAccessible(QListView *view);
    ~FileListAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override;
    int rowCount() const override;
    // A list selects rows; its one column is never selected as such.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    QListView *view() const;
    QModelIndex indexOf(int row) const;
    void forgetCellsFrom(int firstRow);

    // The cells made so far, by row.
    mutable QHash<int, QAccessible::Id> m_cells;
};

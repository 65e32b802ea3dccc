// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/listcolumnview.h"

#include "app/filelistaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Rows one line of the list's own font high, whatever the text: a name in a
// script whose fallback font is taller (Thai, say) would otherwise make the
// rows of one list taller than those of the other, and the two would show
// different rows side by side.
class OneLineRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem line = option;
        line.text = u"M"_s;
        line.features |= QStyleOptionViewItem::HasDisplay;
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        size.setHeight(
            style->sizeFromContents(QStyle::CT_ItemViewItem, &line, {}, option.widget).height());
        return size;
    }

    bool reservesIconPlace = false;

protected:
    // A mark's icon fits the one line of text, so a marked row is no taller.
    // Where rows may carry one, every row keeps its place free, so that the
    // names of marked and unmarked rows start at the same x.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int side = std::min(option->decorationSize.height(), option->fontMetrics.height());
        option->decorationSize = QSize(side, side);
        if (reservesIconPlace)
            option->features |= QStyleOptionViewItem::HasDecoration;
    }
};

// Screen readers read each of these lists as its own one column; Qt's
// interface would read the model's first column in every list.
QAccessibleInterface *readOwnColumn(const QString &, QObject *object)
{
    auto *view = qobject_cast<ListColumnView *>(object);
    return view ? new FileListAccessible(view) : nullptr;
}

} // namespace

ListColumnView::ListColumnView(QWidget *parent) : QListView(parent)
{
    // Qt keeps one of each factory, however many lists ask; the interface
    // itself is made only when something asks for it.
    QAccessible::installFactory(readOwnColumn);
    // One row height for all rows: a list of 100,000 entries must not
    // measure every row.
    setUniformItemSizes(true);
    setItemDelegate(new OneLineRows(this));
}

void ListColumnView::reserveIconPlace()
{
    static_cast<OneLineRows *>(itemDelegate())->reservesIconPlace = true;
    scheduleDelayedItemsLayout();
}

void ListColumnView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                 const QList<int> &roles)
{
    if (topLeft.parent() != rootIndex() || modelColumn() < topLeft.column() ||
        modelColumn() > bottomRight.column())
        return; // a column this list does not show
    if (!layoutStillFits()) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    viewport()->update();
    announceChange(topLeft.row(), bottomRight.row());
}

// Qt measures the last row when it lays the list out, and draws every row at
// least as wide as the viewport: the layout holds while that row, so widened,
// still measures what the layout gave it.
bool ListColumnView::layoutStillFits() const
{
    if (!uniformItemSizes())
        return false;
    const int lastRow = model()->rowCount(rootIndex()) - 1;
    if (lastRow < 0)
        return true;
    const QModelIndex sample = model()->index(lastRow, modelColumn(), rootIndex());
    const QSize laidOut = rectForIndex(sample).size();
    QSize measured = sizeHintForIndex(sample);
    measured.setWidth(std::max(measured.width(), viewport()->width() - 2 * spacing()));
    return measured == laidOut;
}

// A narrower viewport may no longer hold a row that was repainted without a
// layout; the horizontal scroll range then needs one.
void ListColumnView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    if (!layoutStillFits())
        scheduleDelayedItemsLayout();
}

// What Qt's list tells screen readers about changed rows, in this list's one
// column.
void ListColumnView::announceChange(int firstRow, int lastRow)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstRow(firstRow);
    event.setLastRow(lastRow);
    event.setFirstColumn(0);
    event.setLastColumn(0);
    QAccessible::updateAccessibility(&event);
}

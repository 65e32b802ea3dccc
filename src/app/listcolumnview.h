// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListView>

// One column of the row-aligned list pair: the file list shows the paths
// through one (as its drop-taking kind), the preview the new names through
// another. Every row has the size of one
// sample row (uniform item sizes), so a change of names alters the layout
// only when that row would now measure differently; otherwise the list just
// repaints the screenful it shows. Qt's own list would lay out all rows
// again, which at 100,000 rows costs more than the rest of a key release.
class ListColumnView : public QListView {
    Q_OBJECT

public:
    explicit ListColumnView(QWidget *parent = nullptr);

    // Every row leaves room for an icon before its text, whether it shows
    // one or not.
    void reserveIconPlace();

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool layoutStillFits() const;
    void announceChange(int firstRow, int lastRow);
};

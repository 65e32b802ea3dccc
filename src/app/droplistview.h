// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/listcolumnview.h"
#include "intake/pathbatch.h"

class QMimeData;

// The file list: a list view that takes files dragged from the desktop, or
// pasted with the platform's paste keys. It only ever offers to copy, so a
// file manager never moves or deletes a file because it was dropped here.
class DropListView : public ListColumnView {
    Q_OBJECT

public:
    explicit DropListView(QWidget *parent = nullptr);

signals:
    // The local files and directories of one drop or paste (the two are one
    // and the same to the program) have arrived; one of nothing else says
    // nothing.
    void filesReceived(const PathBatch &paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void receive(const QMimeData *offered);
};

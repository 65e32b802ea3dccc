#pragma once

#include "app/filelistview.h"

class QMimeData;

// The file list: a list view that takes files dragged from the desktop, or
// pasted with the platform's paste keys. It only ever offers to copy, so a
// file manager never moves or deletes a file because it was dropped here.
class DropListView : public FileListView {
    Q_OBJECT

public:
    explicit DropListView(QWidget *parent = nullptr);

signals:
    // Files dropped or pasted: the two are one and the same to the program.
    void dropped(const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

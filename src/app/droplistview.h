#pragma once

#include "app/filelistview.h"
#include "intake/pathbatch.h"

// The file list: a list view that takes files dragged from the desktop. It
// only ever offers to copy, so a file manager never moves or deletes a file
// because it was dropped here.
class DropListView : public FileListView {
    Q_OBJECT

public:
    explicit DropListView(QWidget *parent = nullptr);

signals:
    // The local files and directories of one drop; a drop of nothing else
    // says nothing.
    void filesDropped(const PathBatch &paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

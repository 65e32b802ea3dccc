#include "app/droplistview.h"

#include "intake/dropintake.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace {

// The item view's own handlers refuse file URLs, and a file manager never
// drops after a refused move: accept every drag that carries URLs.
bool acceptFiles(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls() || !(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

DropListView::DropListView(QWidget *parent) : FileListView(parent)
{
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

void DropListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptFiles(event))
        event->ignore();
}

void DropListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptFiles(event))
        event->ignore();
}

void DropListView::dropEvent(QDropEvent *event)
{
    if (!acceptFiles(event))
        return;
    const PathBatch paths = droppedPaths(event->mimeData());
    if (!paths.isEmpty())
        emit filesDropped(paths);
}

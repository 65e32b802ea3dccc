// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/droplistview.h"

#include "intake/dropintake.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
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

DropListView::DropListView(QWidget *parent) : ListColumnView(parent)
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
    if (acceptFiles(event))
        receive(event->mimeData());
}

// Whatever the clipboard holds is taken as a drop of the same data; what is
// not a local file adds nothing.
void DropListView::keyPressEvent(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Paste)) {
        ListColumnView::keyPressEvent(event);
        return;
    }
    receive(QGuiApplication::clipboard()->mimeData());
    event->accept();
}

void DropListView::receive(const QMimeData *offered)
{
    const PathBatch paths = droppedPaths(offered);
    if (!paths.isEmpty())
        emit filesReceived(paths);
}

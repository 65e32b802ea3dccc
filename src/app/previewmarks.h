// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rename/renamecheck.h"

#include <QObject>

class FileListModel;
class QListView;
class QWidget;

// Marks the preview's rows that "Umbenennen" will fail: each check runs on
// another thread on a snapshot of the rows, and its marks show when it ends.
// Any change of the rows drops the check under way, so that no mark ever
// lands on a row it was not foretold for. F8, anywhere in the window, selects
// the next marked row in the file list.
class PreviewMarks : public QObject {
    Q_OBJECT

public:
    PreviewMarks(FileListModel *model, QListView *fileList, QWidget *window);

    // Checks the rows as they are now, in place of any older check.
    void check();
    // Drops the check under way, if any, so that the disk is left to the rename.
    void cancel() { m_check.cancel(); }
    bool isChecking() const { return m_check.isChecking(); }

    void selectNextMark();

private:
    FileListModel *m_model;
    QListView *m_fileList;
    RenameCheck m_check;
};

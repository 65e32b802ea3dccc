// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/filelistmodel.h"
#include "app/filepicker.h"
#include "app/windowdesign.h"
#include "intake/pathbatch.h"
#include "rename/renamedbatch.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class AboutDialog;
class DesktopShell;
class DropListView;
class ListColumnView;
class PreviewMarks;
class QLineEdit;
class QListView;
class QPoint;
class QPushButton;
class UserPrompt;

// The main window: the row-aligned file list and preview, the mask and
// extension boxes, and the buttons, each made from its row of the window's
// design and found by control(). Each handler runs to its end on the GUI
// thread; while "Umbenennen" runs, only its progress dialog hears the user,
// and files that arrive wait for its end.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Questions and failures are asked through this; the window keeps its own
    // message boxes unless a caller (a test) puts another in place.
    void setUserPrompt(UserPrompt *prompt);
    // The exported list is written into the export directory, decided once
    // when the window is made, and opened from there through the desktop
    // shell; a test puts its own shell and directory in place (nullptr gives
    // back the program's own shell).
    void setDesktopShell(DesktopShell *shell);
    void setExportDirectory(const QString &directory);
    // Ctrl+O and Ctrl+Shift+O ask this for files or a folder to list; a test
    // answers in place of the desktop's dialog (nullptr gives it back).
    void setFilePicker(FilePicker *picker);
    // How long a batch runs before its progress shows; a test shows it at once.
    void setProgressShownAfter(int ms) { m_progressShownAfterMs = ms; }

    // Lists the files as one drop onto the file list would; while a batch
    // renames they wait, and are listed after it. Files a later start hands
    // over may be one part of a long command line, with more to follow.
    void listFiles(const PathBatch &paths,
                   FileListModel::Arrival arrival = FileListModel::Arrival::Alone);

    FileListModel *model() const { return m_model; }
    QWidget *control(Control control) const { return m_controls[std::size_t(control)]; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    QWidget *createControl(const ControlDesign &design);
    void setUpLists();
    void setUpBoxes();
    void setUpButtons();
    void setUpDot();
    void setUpHelpPanel();
    void setUpSeparator();
    void connectHandlers();
    QPushButton *button(Control control) const;

    void layOut();
    void followFileListSelection();
    void scrollPreviewWithFileList();
    void scrollFileListWithPreview();
    void setUpKeys();
    void onMaskKeyReleased();
    void updatePreview();
    void followMask();
    void removeSelectedRows(const QListView *list);
    void showListMenu(const QListView *list, QPoint at);
    void chooseEntries(FilePicker::Entries entries);
    void renameAll();
    void takeBackLastBatch();
    void exportList();
    void openList();
    void clearFields();
    void showAbout();

    FileListModel *m_model = nullptr;
    PreviewMarks *m_marks = nullptr; // the rows "Umbenennen" will fail
    std::unique_ptr<UserPrompt> m_ownPrompt;
    UserPrompt *m_prompt = nullptr;
    DesktopShell *m_desktopShell = nullptr;
    std::unique_ptr<FilePicker> m_ownPicker;
    FilePicker *m_picker = nullptr;
    QString m_exportDirectory; // both the export and the opener use it
    // The extension box is empty because the entries dropped since it last
    // changed have no extension, not because it proposes nothing yet.
    bool m_emptyExtensionProposed = false;
    int m_progressShownAfterMs = 500;
    // While a batch renames, entries that arrive wait here: no handler of the
    // window may change the rows under it.
    bool m_renaming = false;
    QList<PathBatch> m_heldBack;
    // The entries the last batch renamed and the mask it used, in memory
    // only, so that Ctrl+Z can take the batch back until the next batch or
    // "Felder löschen".
    RenamedBatch m_lastBatch;
    QString m_lastMask;

    std::array<QWidget *, ControlCount> m_controls = {};
    DropListView *m_fileList = nullptr;
    ListColumnView *m_previewList = nullptr;
    QLineEdit *m_maskEdit = nullptr;
    QLineEdit *m_extensionEdit = nullptr;

    QPointer<AboutDialog> m_about; // while it is open

    // Layout: a pass makes its own further pass for a size it changes; the
    // outer size last laid out tells when the window system's frame changed.
    bool m_layingOut = false;
    QSize m_laidOutSize;
};

#pragma once

#include "intake/pathbatch.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class DesktopShell;
class DropListView;
class FileListModel;
class Info;
class MessageBox;
class PreviewMarks;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QMimeData;
class QPushButton;

// The main window. Its controls carry their names as objectName; its handlers
// are named after control and event, and each runs to its end on the GUI thread.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Questions and failures are asked through this; the window keeps its own
    // modal boxes unless a caller (a test) puts another in place.
    void setMessageBox(MessageBox *box);
    // The exported list is written into the export directory, decided once
    // when the window is made, and opened from there through the desktop
    // shell; a test puts its own shell and directory in place (nullptr gives
    // back the program's own shell).
    void setDesktopShell(DesktopShell *shell);
    void setExportDirectory(const QString &directory);

    FileListModel *fileList() const { return m_model; }
    // Lists the files as one drop onto the file list would.
    void takeFiles(const PathBatch &paths);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createHelpPanel();
    void wireEvents();
    void setTabOrder();

    void Form_Resize();
    void List_Name_OLEDragDrop(const QMimeData *dropData);
    void List_Name_Click();
    void List_Name_Scroll();
    void List_Preview_Scroll();
    void Text_preview_KeyUp();
    void Text_Type_KeyUp();
    void Preview_Update();
    void Cmd_Umbenennen_Click();
    void Cmd_ListeExp_Click();
    void Cmd_Datei_Click();
    void Cmd_Reset_Click();
    void Cmd_Info_Click();
    void Cmd_Ende_Click();

    FileListModel *m_model = nullptr;
    PreviewMarks *m_marks = nullptr; // the rows "Umbenennen" will fail
    std::unique_ptr<MessageBox> m_ownMessageBox;
    MessageBox *m_messageBox = nullptr;
    DesktopShell *m_desktopShell = nullptr;
    QString m_exportDirectory; // both the export and the opener use it
    // The extension box is empty because the entries dropped since it last
    // changed have no extension, not because it proposes nothing yet.
    bool m_emptyExtensionProposed = false;

    DropListView *List_Name = nullptr;
    QLineEdit *Text_preview = nullptr;
    QLineEdit *Text_Type = nullptr;
    QListView *List_Preview = nullptr;
    QPushButton *Cmd_Umbenennen = nullptr;
    QPushButton *Cmd_ListeExp = nullptr;
    QPushButton *Cmd_Datei = nullptr;
    QPushButton *Cmd_Reset = nullptr;
    QPushButton *Cmd_Info = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Cmd_Ende = nullptr;
    QLabel *Label_dot = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QFrame *Line2 = nullptr;

    QPointer<Info> m_info; // the about dialog while it is open

    // Layout: a pass makes its own further pass for a size it changes; the
    // outer size last laid out tells when the window system's frame changed.
    bool m_layingOut = false;
    QSize m_laidOutSize;
};

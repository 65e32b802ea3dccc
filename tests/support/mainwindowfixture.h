// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/filelistmodel.h"
#include "app/mainwindow.h"
#include "app/previewmarks.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace TestSupport {

// The real main window as the GUI tests and the benchmark use it: its
// questions and messages go to a recording prompt, its list export into a
// temporary directory of its own (unless a test means the folder the window
// chooses itself), and its controls are found by their place in the design.
// The window is deleted with the fixture, unless it closed itself ("Ende").
class MainWindowFixture {
public:
    enum class ExportFolder { Temporary, WindowsOwn };

    explicit MainWindowFixture(ExportFolder folder = ExportFolder::Temporary)
        : m_window(new MainWindow)
    {
        m_window->setUserPrompt(&m_prompt);
        if (folder == ExportFolder::Temporary)
            m_window->setExportDirectory(QDir::toNativeSeparators(m_exportDirectory.path()));
    }
    ~MainWindowFixture() { delete m_window; }
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    // Shows the window and waits until it is active; false when it never is.
    [[nodiscard]] bool show()
    {
        m_window->show();
        return QTest::qWaitForWindowActive(m_window);
    }

    MainWindow *window() const { return m_window; } // null once it closed itself
    FileListModel *model() const { return m_window->model(); }
    RecordingPrompt &prompt() { return m_prompt; }
    // The temporary directory, which is also the export folder unless the
    // window chose its own.
    QString exportDirectory() const { return m_exportDirectory.path(); }
    QString exportPath() const
    {
        return m_exportDirectory.filePath(QStringLiteral("dateiliste.rtf"));
    }

    template <typename Widget = QWidget> Widget *control(Control control) const
    {
        return qobject_cast<Widget *>(m_window->control(control));
    }
    QListView *fileList() const { return control<QListView>(Control::FileList); }
    QListView *previewList() const { return control<QListView>(Control::PreviewList); }
    QLineEdit *maskEdit() const { return control<QLineEdit>(Control::MaskEdit); }
    QLineEdit *extensionEdit() const { return control<QLineEdit>(Control::ExtensionEdit); }
    QPushButton *button(Control button) const { return control<QPushButton>(button); }

    void click(Control button) { QTest::mouseClick(this->button(button), Qt::LeftButton); }
    // Drops the paths onto the file list; true when it took them.
    [[nodiscard]] bool drop(const QStringList &paths) { return dropPaths(fileList(), paths); }
    // Drops the named entries of directory, as a file manager showing it would.
    [[nodiscard]] bool dropIn(const QString &directory, const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names)
            paths.append(QDir::toNativeSeparators(QDir(directory).filePath(name)));
        return drop(paths);
    }

    // Opens the menu a right click into the middle of the list opens; null
    // when none opens.
    static QMenu *openMenu(QListView *list)
    {
        QWidget *viewport = list->viewport();
        const QPoint at = viewport->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    // The entry of the menu with that text; null when it has none.
    static QAction *menuEntry(const QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
    // Chooses the entry as the keyboard does: a disabled one closes nothing.
    static void choose(QMenu *menu, QAction *entry)
    {
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    // Waits until the latest check of the preview has shown its marks; false
    // when it never does.
    [[nodiscard]] bool waitForMarks()
    {
        const auto *marks = m_window->findChild<PreviewMarks *>();
        QSignalSpy shown(model(), &QAbstractItemModel::dataChanged);
        while (marks->isChecking()) {
            if (!shown.wait())
                return false;
        }
        return true;
    }

    // A column as the lists show it, row by row.
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < model()->rowCount(); ++row)
            texts.append(model()->index(row, column).data().toString());
        return texts;
    }
    QStringList fileRows() const { return column(FileListModel::PathColumn); }
    // The listed paths themselves, not as the list shows them.
    QStringList listedPaths() const
    {
        QStringList paths;
        for (qsizetype row = 0; row < model()->size(); ++row)
            paths.append(model()->path(row));
        return paths;
    }
    QStringList previewRows() const { return column(FileListModel::NewNameColumn); }

private:
    RecordingPrompt m_prompt;
    QTemporaryDir m_exportDirectory;
    QPointer<MainWindow> m_window;
};

} // namespace TestSupport

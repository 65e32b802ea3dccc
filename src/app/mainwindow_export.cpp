// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "app/filelistmodel.h"
#include "common/userprompt.h"
#include "export/desktopshell.h"
#include "export/exportlocation.h"
#include "export/listexport.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// The list export and opening it with the desktop's application.

void MainWindow::setDesktopShell(DesktopShell *shell)
{
    m_desktopShell = shell;
}

void MainWindow::setExportDirectory(const QString &directory)
{
    m_exportDirectory = directory;
}

void MainWindow::exportList()
{
    // The export reads the rows from two threads; nothing changes them
    // until it returns.
    const auto appendRow = [this](qsizetype row, QString &line) {
        m_model->appendNewName(row, line);
    };
    if (ListExport(*m_prompt).write(ExportLocation::filePath(m_exportDirectory), m_model->size(),
                                    appendRow))
        button(Control::OpenListButton)->setEnabled(true);
}

// The shell's three reported failures come with their messages; any other
// one passes silently.
void MainWindow::openList()
{
    SystemDesktopShell systemShell(this);
    DesktopShell &shell = m_desktopShell ? *m_desktopShell : systemShell;
    const QString path = ExportLocation::filePath(m_exportDirectory);
    const std::optional<Failure> failure = shell.open(path);
    if (!failure)
        return;
    switch (failure->code) {
    case DesktopShell::FileNotFound:
        m_prompt->tell(Notice::Information, failure->reason);
        break;
    case DesktopShell::PathNotFound:
    case DesktopShell::NoAssociation:
        m_prompt->tell(Notice::Error, failure->reason);
        break;
    case DesktopShell::LaunchFailed:
        m_prompt->tell(Notice::Error, u"Die Datei "_s + path +
                                          u" konnte nicht geöffnet werden.\n"_s + failure->reason);
        break;
    default:
        break;
    }
}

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

// The shell's three reported failures come with their messages, and so does
// an application the desktop could not start; any other failure passes
// silently.
void MainWindow::openList()
{
    SystemDesktopShell systemShell(this);
    DesktopShell &shell = m_desktopShell ? *m_desktopShell : systemShell;
    const std::optional<Failure> failure = shell.open(ExportLocation::filePath(m_exportDirectory));
    if (!failure || !failure->reason)
        return;
    switch (*failure->reason) {
    case Reason::ShellFileNotFound:
        m_prompt->tell(Notice::Information, failure->text);
        break;
    case Reason::ShellPathNotFound:
    case Reason::NoApplication:
    case Reason::ApplicationDidNotStart:
        m_prompt->tell(Notice::Error, failure->text);
        break;
    default:
        break;
    }
}

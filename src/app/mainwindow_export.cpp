#include "app/mainwindow.h"

#include "app/filelistmodel.h"
#include "common/userprompt.h"
#include "export/desktopshell.h"
#include "export/exportlocation.h"
#include "export/listexport.h"

#include <QPushButton>

// The list export and opening it with the desktop's application.

using namespace Qt::StringLiterals;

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
    const auto appendRow = [this](qsizetype row, QString &line) {
        m_model->appendNewName(row, line);
    };
    if (ListExport(*m_prompt).write(ExportLocation::filePath(m_exportDirectory), m_model->size(),
                                    appendRow))
        button(Control::OpenListButton)->setEnabled(true);
}

void MainWindow::openList()
{
    SystemDesktopShell systemShell(this);
    DesktopShell &shell = m_desktopShell ? *m_desktopShell : systemShell;
    const QString path = ExportLocation::filePath(m_exportDirectory);
    const OpenResult result = shell.open(path);
    switch (result.outcome) {
    case OpenOutcome::FileNotFound:
        m_prompt->tell(MessageKind::Information,
                       u"Diese Datei kann nicht gefunden werden.\nWahrscheinlich handelt es sich "
                       "dabei um eine von einem anderen Benutzer lokal gespeicherte Datei."_s);
        break;
    case OpenOutcome::PathNotFound:
        m_prompt->tell(MessageKind::Error, u"Der angegebene Pfad wurde nicht gefunden"_s);
        break;
    case OpenOutcome::NoAssociation:
        m_prompt->tell(MessageKind::Error, u"Diese Datei kann nicht geöffnet werden, da sie mit "
                                           "keinem Programm verknüpft ist."_s);
        break;
    case OpenOutcome::LaunchFailed:
        m_prompt->tell(MessageKind::Error, u"Die Datei "_s + path +
                                               u" konnte nicht geöffnet werden.\n"_s +
                                               result.reason);
        break;
    case OpenOutcome::Started:
    case OpenOutcome::Failed: // a failure the user is not told about
        break;
    }
}

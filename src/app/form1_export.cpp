/*
 * Writes the model's new names to the export file and opens that file with the desktop's
 * application. Cmd_ListeExp_Click asks before it replaces an existing file, writes one line per
 * row until a write fails, and commits. It then reports the failure or enables Cmd_Datei.
 * Cmd_Datei_Click opens the same path through the shell set by setDesktopShell, or through a local
 * SystemDesktopShell when none was set.
 */
#include "app/form1.h"

#include "app/filelistmodel.h"
#include "app/messagebox.h"
#include "export/desktopshell.h"
#include "export/exportfile.h"
#include "export/exportlocation.h"

#include <QPushButton>

// The list export and opening it with the desktop's application.

using namespace Qt::StringLiterals;

namespace {

// The prompts break their lines with this character.
const QChar CR(13);

// Only a Yes answer replaces the file; any other answer makes the caller return before the file is
// opened.
bool replaceConfirmed(MessageBox &box, const QString &path)
{
    const QString prompt = u"Die Datei "_s + path + u" ist bereits vorhanden."_s + CR +
                           u"Möchten Sie die Datei überschreiben?"_s;
    return box.ask(prompt, MessageBox::Question, u"Frage"_s) == MessageBox::Yes;
}

QString failurePrompt(const ExportFile::Failure &failure)
{
    // A file held open by another program is reported on its own, and its number and description
    // are not shown.
    if (failure.heldOpen)
        return u"Die Datei ist bereits geöffnet!"_s + CR + CR +
               u"Bitte schliessen Sie die Datei, bevor Sie sie überschreiben."_s;
    return u"Fehler in <Export>"_s + CR + CR + u"Nummer :"_s + QString::number(failure.number) +
           u" - "_s + failure.description + CR + CR;
}

} // namespace

void Form1::setDesktopShell(DesktopShell *shell)
{
    m_desktopShell = shell;
}

void Form1::setExportDirectory(const QString &directory)
{
    m_exportDirectory = directory;
}

void Form1::Cmd_ListeExp_Click()
{
    const QString path = ExportLocation::filePath(m_exportDirectory);
    // If the file exists and the user declines, the method ends here and leaves the file and
    // Cmd_Datei as they were.
    if (ExportFile::exists(path) && !replaceConfirmed(*m_messageBox, path))
        return;
    ExportFile file(path);
    file.open();
    const qsizetype count = m_model->size();
    // The loop stops at the first failed write, so the rows after it are not written; commit still
    // runs.
    for (qsizetype i = 0; i < count && !file.failed(); ++i)
        file.writeLineWith([&](QString &text) { m_model->appendNewName(i, text); });
    file.commit();
    if (file.failed()) {
        m_messageBox->ask(failurePrompt(file.failure()), MessageBox::Error, u"Fehler"_s);
        return;
    }
    // Cmd_Datei is enabled only after an export with no failure.
    Cmd_Datei->setEnabled(true);
}

void Form1::Cmd_Datei_Click()
{
    SystemDesktopShell systemShell(this);
    // systemShell lives only for this call and is used only when no shell was set.
    DesktopShell &shell = m_desktopShell ? *m_desktopShell : systemShell;
    switch (shell.open(ExportLocation::filePath(m_exportDirectory))) {
    case DesktopShell::FileNotFound:
        m_messageBox->ask(u"Diese Datei kann nicht gefunden werden."_s + CR +
                              u"Wahrscheinlich handelt es sich dabei um eine von einem anderen "
                              "Benutzer lokal gespeicherte Datei."_s,
                          MessageBox::Information, u"Info"_s);
        break;
    case DesktopShell::PathNotFound:
        m_messageBox->ask(u"Der angegebene Pfad wurde nicht gefunden"_s, MessageBox::Error,
                          u"Fehler"_s);
        break;
    case DesktopShell::NoAssociation:
        m_messageBox->ask(
            u"Diese Datei kann nicht geöffnet werden, da sie mit keinem Programm verknüpft ist."_s,
            MessageBox::Error, u"Fehler"_s);
        break;
    // A successful start shows no message.
    default: // started, or a failure the user is not told about
        break;
    }
}

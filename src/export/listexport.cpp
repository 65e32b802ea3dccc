#include "export/listexport.h"

#include "common/userprompt.h"
#include "export/exportfile.h"

using namespace Qt::StringLiterals;

namespace {

QString replaceQuestion(const QString &path)
{
    return u"Die Datei "_s + path +
           u" ist bereits vorhanden.\nMöchten Sie die Datei überschreiben?"_s;
}

QString failureText(const QString &path, const ExportFile::Failure &failure)
{
    if (failure.heldOpen)
        return u"Die Datei ist bereits geöffnet!\n\n"
               "Bitte schliessen Sie die Datei, bevor Sie sie überschreiben."_s;
    if (failure.notAFile)
        return u"Fehler in <Export>\n\n"_s + path +
               u" ist keine gewöhnliche Datei und wird nicht ersetzt.\n\n"_s;
    // Rows are counted from 1 for the user.
    if (failure.brokenRow >= 0)
        return u"Fehler in <Export>\n\nDer neue Name in Zeile %1 enthält einen Zeilenumbruch "
               u"und passt in keine Zeile der Liste. Es wurde nichts geschrieben.\n\n"_s.arg(
                   failure.brokenRow + 1);
    return u"Fehler in <Export>\n\nNummer :"_s + QString::number(failure.number) + u" - "_s +
           failure.description + u"\n\n"_s;
}

} // namespace

bool ListExport::write(const QString &path, qsizetype rowCount, const AppendRow &appendRow)
{
    if (ExportFile::exists(path) && !m_prompt.confirm(replaceQuestion(path)))
        return false;
    ExportFile file(path);
    file.open();
    for (qsizetype row = 0; row < rowCount && !file.failed(); ++row)
        file.writeLine([&](QString &line) { appendRow(row, line); });
    file.commit();
    if (!file.failed())
        return true;
    m_prompt.tell(MessageKind::Error, failureText(path, file.failure()));
    return false;
}

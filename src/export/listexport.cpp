// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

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

QString failureText(const Failure &failure)
{
    if (failure.code == ExportFile::HeldOpen)
        return u"Die Datei ist bereits geöffnet!\n\n"
               "Bitte schliessen Sie die Datei, bevor Sie sie überschreiben."_s;
    // A failure the export found itself has no number of the system's.
    if (failure.code == 0)
        return u"Fehler in <Export>\n\n"_s + failure.reason + u"\n\n"_s;
    return u"Fehler in <Export>\n\nNummer :"_s + QString::number(failure.code) + u" - "_s +
           failure.reason + u"\n\n"_s;
}

// Every step in turn, until one fails.
std::optional<Failure> writeRows(const QString &path, qsizetype rowCount,
                                 const ListExport::AppendRow &appendRow)
{
    ExportFile file(path);
    std::optional<Failure> failure = file.open();
    for (qsizetype row = 0; row < rowCount && !failure; ++row)
        failure = file.writeLine([&](QString &line) { appendRow(row, line); });
    return failure ? failure : file.commit();
}

} // namespace

bool ListExport::write(const QString &path, qsizetype rowCount, const AppendRow &appendRow)
{
    if (ExportFile::exists(path) && !m_prompt.confirm(replaceQuestion(path)))
        return false;
    const std::optional<Failure> failure = writeRows(path, rowCount, appendRow);
    if (!failure)
        return true;
    m_prompt.tell(Notice::Error, failureText(*failure));
    return false;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/listexport.h"

#include "common/userprompt.h"
#include "export/exportfile.h"

#include <future>
#include <system_error>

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

// From this many rows on, the later half of the list is put together on a
// thread of its own while the first is written; a shorter list takes less
// time than starting the thread.
constexpr qsizetype SplitFrom = 20000;

struct GatheredRows {
    QList<QByteArray> pieces;
    std::optional<Failure> failure;
};

// The rows from first to end as lines of the file, in pieces, up to the
// first row that fails.
GatheredRows gatherRows(qsizetype first, qsizetype end, const ListExport::AppendRow &appendRow)
{
    GatheredRows gathered;
    ExportLines lines(first);
    for (qsizetype row = first; row < end && !gathered.failure; ++row) {
        gathered.failure = lines.add([&](QString &line) { appendRow(row, line); });
        if (lines.isPieceFull())
            gathered.pieces.append(lines.takePiece());
    }
    gathered.pieces.append(lines.takePiece());
    return gathered;
}

// No future when no thread is to be had: the caller then gathers the rows.
std::future<GatheredRows> gatherOnAThread(qsizetype first, qsizetype end,
                                          const ListExport::AppendRow &appendRow)
{
    try {
        return std::async(std::launch::async, gatherRows, first, end, std::cref(appendRow));
    } catch (const std::system_error &) {
        return {};
    }
}

// Every step in turn, until one fails; a failure in an earlier row is told
// before one in a later row.
std::optional<Failure> writeRows(const QString &path, qsizetype rowCount,
                                 const ListExport::AppendRow &appendRow)
{
    ExportFile file(path);
    if (std::optional<Failure> failure = file.open())
        return failure;
    const qsizetype half = rowCount < SplitFrom ? rowCount : rowCount / 2;
    std::future<GatheredRows> later;
    if (half < rowCount)
        later = gatherOnAThread(half, rowCount, appendRow);
    const qsizetype split = later.valid() ? half : rowCount;
    std::optional<Failure> failure;
    for (qsizetype row = 0; row < split && !failure; ++row)
        failure = file.writeLine([&](QString &line) { appendRow(row, line); });
    // Waited for in any case: the thread reads the rows.
    if (later.valid()) {
        const GatheredRows gathered = later.get();
        if (!failure)
            failure = gathered.failure ? gathered.failure : file.writePieces(gathered.pieces);
    }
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

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/listexport.h"

#include "common/userprompt.h"
#include "export/exportfile.h"

#include <QDir>

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

QString replaceQuestion(const QString &path)
{
    return u"Die Datei "_s + path +
           u" ist bereits vorhanden.\nMöchten Sie die Datei überschreiben?"_s;
}

// The folder of the export file, on a line of its own below the message:
// the list goes beside the program or into the user's data folder, and the
// user is to know which one to look at.
QString folderLine(const QString &path)
{
    const qsizetype separator = path.lastIndexOf(QDir::separator());
    return u"Ordner: "_s + path.first(std::max(separator, qsizetype(1)));
}

// A file held open has a message of its own, without a number; every other
// failure is told in the export's general one, with the system's number
// where the system gave one.
QString failureText(const Failure &failure, const QString &path)
{
    if (failure.reason == Reason::FileHeldOpen)
        return failure.text + u"\n\n"_s + folderLine(path);
    if (!failure.error)
        return u"Fehler in <Export>\n\n"_s + failure.text + u"\n\n"_s + folderLine(path);
    return u"Fehler in <Export>\n\nNummer :"_s + QString::number(failure.error.number) + u" - "_s +
           failure.text + u"\n\n"_s + folderLine(path);
}

// From this many rows on, about a millisecond of names, a second thread helps
// to put the lines together; for fewer, starting it would cost a good part
// of what it saves.
constexpr qsizetype HelpFrom = 20000;
// The rows are handed out in blocks: the writing thread takes them from the
// front, the helper from the back, until they meet. Neither then waits while
// the other still has rows to do, however the system shares the processors
// between them.
constexpr qsizetype BlockRows = 2048;

class RowBlocks {
public:
    explicit RowBlocks(qsizetype rowCount) : m_back(rowCount) {}

    struct Block {
        qsizetype first = 0;
        qsizetype end = 0;
    };
    // No block once the two ends have met.
    std::optional<Block> takeFront()
    {
        const std::lock_guard lock(m_mutex);
        if (m_front == m_back)
            return std::nullopt;
        const qsizetype first = m_front;
        Q_ASSERT(first % BlockRows == 0 && first < m_back);
        m_front = std::min(m_front + BlockRows, m_back);
        return Block{first, m_front};
    }
    std::optional<Block> takeBack()
    {
        const std::lock_guard lock(m_mutex);
        if (m_front == m_back)
            return std::nullopt;
        const qsizetype end = m_back;
        // Blocks from the back end where the front's do, so the two meet
        // at a block's edge.
        m_back = std::max(m_front, (end - 1) / BlockRows * BlockRows);
        Q_ASSERT(m_back % BlockRows == 0 && m_back < end);
        return Block{m_back, end};
    }

private:
    std::mutex m_mutex;
    qsizetype m_front = 0;
    qsizetype m_back;
};

// What the helper put together: the pieces of its blocks, the last block
// first, and the first row of its blocks that fails, if any.
struct HelpedRows {
    QList<QList<QByteArray>> blocks;
    std::optional<Failure> failure;
};

HelpedRows gatherFromTheBack(RowBlocks &blocks, const ListExport::AppendRow &appendRow)
{
    HelpedRows helped;
    while (const std::optional<RowBlocks::Block> block = blocks.takeBack()) {
        ExportLines lines(block->first);
        QList<QByteArray> &pieces = helped.blocks.emplace_back();
        for (qsizetype row = block->first; row < block->end; ++row) {
            // Each failure lies before the one found in a block further back.
            if (std::optional<Failure> failure =
                    lines.add([&](QString &line) { appendRow(row, line); })) {
                helped.failure = failure;
                break;
            }
            if (lines.isPieceFull())
                pieces.append(lines.takePiece());
        }
        pieces.append(lines.takePiece());
    }
    return helped;
}

// No future when no thread is to be had: the caller then does every block.
std::future<HelpedRows> helpOnAThread(RowBlocks &blocks, const ListExport::AppendRow &appendRow)
{
    try {
        return std::async(std::launch::async, gatherFromTheBack, std::ref(blocks),
                          std::cref(appendRow));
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
    RowBlocks blocks(rowCount);
    std::future<HelpedRows> helper;
    if (rowCount >= HelpFrom)
        helper = helpOnAThread(blocks, appendRow);
    std::optional<Failure> failure;
    while (!failure) {
        const std::optional<RowBlocks::Block> block = blocks.takeFront();
        if (!block)
            break;
        for (qsizetype row = block->first; row < block->end && !failure; ++row)
            failure = file.writeLine([&](QString &line) { appendRow(row, line); });
    }
    // Waited for in any case: the helper reads the rows.
    if (helper.valid()) {
        const HelpedRows helped = helper.get();
        if (!failure)
            failure = helped.failure;
        for (auto block = helped.blocks.crbegin(); block != helped.blocks.crend() && !failure;
             ++block)
            failure = file.writePieces(*block);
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
    m_prompt.tell(Notice::Error, failureText(*failure, path));
    return false;
}

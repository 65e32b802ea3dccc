// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/exportfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Lines are gathered, encoded and written in pieces: converting and writing
// row by row would make a long list several times slower, and pieces this
// small reuse the same memory instead of faulting in fresh pages each time.
constexpr qsizetype ChunkSize = 16 * 1024; // characters

// A reader that finds "{\rtf" at the start of a file (some after blanks or a
// byte-order mark) takes the whole list for a document, with fields and
// hidden text, whatever the user meant to read.
bool readsAsDocument(QStringView firstLine)
{
    while (!firstLine.isEmpty() && (firstLine.front().isSpace() || firstLine.front() == u'\uFEFF'))
        firstLine = firstLine.sliced(1);
    return firstLine.startsWith(u"{\\rtf", Qt::CaseInsensitive);
}

// A FIFO, a socket or a device under the name belongs to some program; the
// list is no business of it.
bool isSpecial(const QFileInfo &existing)
{
    return existing.exists() && !existing.isSymbolicLink() && !existing.isFile() &&
           !existing.isDir();
}

// CR and LF, and what many readers take for a line break as well: the
// vertical tab and the form feed between them, and Unicode's line and
// paragraph separators. Two comparisons for every character of a name.
constexpr bool breaksLine(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= u'\n' && code <= u'\r') || (code | 1) == u'\u2029';
}

} // namespace

ExportFile::ExportFile(const QString &path) : m_path(path), m_file(path) {}

bool ExportFile::exists(const QString &path)
{
    const QFileInfo file(path);
    return file.isSymbolicLink() || file.isFile() || isSpecial(file);
}

std::optional<Failure> ExportFile::open()
{
    // Only a file or a link is ever replaced.
    if (isSpecial(QFileInfo(m_path)))
        return Failure::because(Reason::NotReplaced, m_path);
    // Replacing by rename would go past a program that holds the file open,
    // so ask first.
    if (exists(m_path) && isHeldOpenElsewhere(m_path))
        return Failure::because(Reason::FileHeldOpen);
    // The user's data folder is only made when the first export goes there.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_file.open();
}

std::optional<Failure> ExportFile::writePieces(const QList<QByteArray> &pieces)
{
    std::optional<Failure> failure = m_file.write(m_lines.takePiece());
    for (qsizetype i = 0; i < pieces.size() && !failure; ++i)
        failure = m_file.write(pieces[i]);
    return failure;
}

// A failed step leaves the temporary file to go with m_file; the old file stays.
std::optional<Failure> ExportFile::commit()
{
    if (std::optional<Failure> failure = m_file.write(m_lines.takePiece()))
        return failure;
    return m_file.commit();
}

ExportLines::ExportLines(qsizetype firstRow) : m_row(firstRow)
{
    m_text.reserve(ChunkSize + 1024);
}

std::optional<Failure> ExportLines::endLine(qsizetype lineStart)
{
    const QStringView line = QStringView(m_text).sliced(lineStart);
    // Such a name would read as two rows, or as half of one: nothing is
    // written, and the old file stays. Rows are counted from 1 for the user.
    // One pass over a short name costs less than two searches of it.
    if (std::any_of(line.begin(), line.end(), breaksLine))
        return Failure::because(Reason::LineBreakInName, QString::number(m_row + 1));
    // The row is kept, with one apostrophe before it: the file then starts
    // with neither "{" nor a blank, and a person still reads the name as it
    // is. (Spreadsheets take a leading apostrophe as "plain text follows".)
    if (m_row == 0 && readsAsDocument(line))
        m_text.insert(lineStart, u'\'');
    ++m_row;
    // Two characters written in place cost a third of an append of them.
    const qsizetype lineEnd = m_text.size();
    m_text.resize(lineEnd + 2);
    m_text.data()[lineEnd] = u'\r';
    m_text.data()[lineEnd + 1] = u'\n';
    return std::nullopt;
}

bool ExportLines::isPieceFull() const
{
    return m_text.size() >= ChunkSize;
}

QByteArray ExportLines::takePiece()
{
    const QByteArray bytes = encoded(m_text);
    m_text.resize(0); // keeps its capacity for the next piece
    return bytes;
}

#include "export/exportfile.h"

#include <QDir>
#include <QFileInfo>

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

} // namespace

ExportFile::ExportFile(const QString &path) : m_path(path), m_file(path) {}

bool ExportFile::exists(const QString &path)
{
    const QFileInfo file(path);
    return file.isSymbolicLink() || file.isFile() || isSpecial(file);
}

void ExportFile::open()
{
    // Only a file or a link is ever replaced.
    if (isSpecial(QFileInfo(m_path))) {
        m_failed = true;
        m_failure.notAFile = true;
        return;
    }
    // Replacing by rename would go past a program that holds the file open,
    // so ask first.
    if (exists(m_path) && isHeldOpenElsewhere(m_path)) {
        m_failed = true;
        m_failure.heldOpen = true;
        return;
    }
    // The user's data folder is only made when the first export goes there.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (!m_file.open()) {
        failWithSystemError(m_file.error());
        return;
    }
    m_text.reserve(ChunkSize + 1024);
}

void ExportFile::endLine(qsizetype lineStart)
{
    const QStringView line = QStringView(m_text).sliced(lineStart);
    // Such a name would read as two rows, or as half of one: nothing is
    // written, and the old file stays.
    if (line.contains(u'\r') || line.contains(u'\n')) {
        m_failed = true;
        m_failure.brokenRow = m_rows;
        return;
    }
    // The row is kept, with one apostrophe before it: the file then starts
    // with neither "{" nor a blank, and a person still reads the name as it
    // is. (Spreadsheets take a leading apostrophe as "plain text follows".)
    if (m_rows == 0 && readsAsDocument(line))
        m_text.insert(lineStart, u'\'');
    ++m_rows;
    m_text += u"\r\n";
    if (m_text.size() >= ChunkSize)
        writeChunk();
}

void ExportFile::commit()
{
    if (m_failed)
        return; // the temporary file goes with m_file, the old file stays
    writeChunk();
    if (m_failed)
        return;
    if (!m_file.commit())
        failWithSystemError(m_file.error());
}

void ExportFile::writeChunk()
{
    const QByteArray bytes = encoded(m_text);
    m_text.resize(0); // keeps its capacity for the next piece
    if (!m_file.write(bytes))
        failWithSystemError(m_file.error());
}

void ExportFile::failWithSystemError(int number)
{
    m_failed = true;
    m_failure.number = number;
    m_failure.description = qt_error_string(number);
}

#include "export/exportfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Lines are gathered, encoded and written in pieces: converting and writing
// row by row would make a long list several times slower, and pieces this
// small reuse the same memory instead of faulting in fresh pages each time.
constexpr qsizetype ChunkSize = 16 * 1024; // characters

} // namespace

ExportFile::ExportFile(const QString &path) : m_path(path), m_file(path) {}

bool ExportFile::exists(const QString &path)
{
    const QFileInfo file(path);
    return file.isSymbolicLink() || file.isFile();
}

void ExportFile::open()
{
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

void ExportFile::endLine()
{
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

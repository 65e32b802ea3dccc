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

std::optional<Failure> ExportFile::open()
{
    // Replacing by rename would go past a program that holds the file open,
    // so ask first.
    if (exists(m_path) && isHeldOpenElsewhere(m_path))
        return Failure{HeldOpen, reasonText(Reason::Busy)};
    // The user's data folder is only made when the first export goes there.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (std::optional<Failure> failure = m_file.open())
        return failure;
    m_text.reserve(ChunkSize + 1024);
    return std::nullopt;
}

std::optional<Failure> ExportFile::endLine()
{
    m_text += u"\r\n";
    if (m_text.size() >= ChunkSize)
        return writeChunk();
    return std::nullopt;
}

// A failed step leaves the temporary file to go with m_file; the old file stays.
std::optional<Failure> ExportFile::commit()
{
    if (std::optional<Failure> failure = writeChunk())
        return failure;
    return m_file.commit();
}

std::optional<Failure> ExportFile::writeChunk()
{
    const QByteArray bytes = encoded(m_text);
    m_text.resize(0); // keeps its capacity for the next piece
    return m_file.write(bytes);
}

#include "rename/renamedisk.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A path as the system calls take it.
QByteArray systemBytes(QStringView path)
{
    return QFile::encodeName(QString::fromRawData(path.data(), path.size()));
}

RenameDisk::Kind kindOf(const struct stat &entry)
{
    if (S_ISDIR(entry.st_mode))
        return RenameDisk::Kind::Directory;
    return S_ISLNK(entry.st_mode) ? RenameDisk::Kind::Link : RenameDisk::Kind::File;
}

} // namespace

SystemDisk::SystemDisk() = default;

SystemDisk::~SystemDisk()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

// A long batch looks up its entries one directory after another: each name is
// looked up in the open directory, without walking its whole path again.
RenameDisk::Kind SystemDisk::kind(const QString &path)
{
    const qsizetype fileStart = path.lastIndexOf(u'/') + 1;
    const QStringView directory = QStringView(path).first(fileStart);
    struct stat entry;
    if (directory.isEmpty() || fileStart == path.size())
        return ::lstat(systemBytes(path).constData(), &entry) == 0 ? kindOf(entry) : Kind::None;
    if (m_handle < 0 || directory != m_openDirectory) {
        if (m_handle >= 0)
            ::close(int(m_handle));
        m_openDirectory = directory.toString();
        m_handle = ::open(systemBytes(directory).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_handle < 0)
        return Kind::None; // no directory, nothing in it
    const QByteArray name = systemBytes(QStringView(path).sliced(fileStart));
    return ::fstatat(int(m_handle), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0
               ? kindOf(entry)
               : Kind::None;
}

bool SystemDisk::isDirectory(const QString &path)
{
    struct stat entry;
    return ::stat(systemBytes(path).constData(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

qsizetype SystemDisk::nameMax(QStringView directory)
{
    // The rows of one directory come one after another.
    if (directory != m_limitDirectory || m_nameMax == 0) {
        const long limit = ::pathconf(systemBytes(directory).constData(), _PC_NAME_MAX);
        m_limitDirectory = directory.toString();
        // A directory that is not there takes no name at all; the usual limit
        // keeps the answer for the rest of its path sound.
        m_nameMax = limit > 0 ? qsizetype(limit) : 255;
    }
    return m_nameMax;
}

bool SystemDisk::fitsName(QStringView directory, QStringView name)
{
    // No character of the system's encoding takes more than four bytes, so a
    // short name fits without being encoded.
    const qsizetype limit = nameMax(directory);
    return name.size() * 4 <= limit || systemBytes(name).size() <= limit;
}

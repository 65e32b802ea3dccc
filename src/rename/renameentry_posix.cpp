#include "rename/renameentry.h"

#include "common/pathbytes.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A path spelt in the bytes it stands for, on the stack: renaming a long
// batch then allocates nothing per row for it.
class SystemPath {
public:
    explicit SystemPath(QStringView path)
    {
        m_bytes.resize(PathBytes::maxEncodedSize(path.size()) + 1);
        *PathBytes::encodeInto(path, m_bytes.data()) = '\0';
    }
    const char *data() const { return m_bytes.constData(); }

private:
    QVarLengthArray<char, 1024> m_bytes;
};

bool holdsNul(const QString &path)
{
    return path.contains(QChar(u'\0'));
}

int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}

// FUSE exfat/fat/ntfs-3g and NFS refuse RENAME_NOREPLACE with EINVAL; a
// kernel without renameat2 answers ENOSYS.
bool flagRefused(int error)
{
    return error == EINVAL || error == ENOSYS;
}

// No hard links on this file system (fat, exfat), or none the system will
// make for this entry (protected_hardlinks, too many links).
bool linkRefused(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

// link() fails when the new name is taken, so this never replaces either.
int linkThenUnlink(const char *from, const char *to)
{
    if (::linkat(AT_FDCWD, from, AT_FDCWD, to, 0) != 0)
        return errno;
    if (::unlink(from) == 0)
        return 0;
    const int error = errno;
    ::unlink(to); // the entry keeps its old name
    return error;
}

// The last resort, not atomic: an entry that appears between the check and
// the rename would be replaced.
int checkThenRename(const char *from, const char *to)
{
    struct stat target;
    if (::lstat(to, &target) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return errorOf(::rename(from, to));
}

// EINVAL also means "a directory into its own subdirectory"; that is no
// refused flag and must not reach a fallback.
bool intoItself(const QString &oldPath, const QString &newPath)
{
    const QString directory = QFileInfo(oldPath).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(newPath).path()).canonicalFilePath();
    return !directory.isEmpty() && (parent == directory || parent.startsWith(directory + u'/'));
}

int renameWithoutFlag(const QString &oldPath, const QString &newPath, const char *from,
                      const char *to)
{
    struct stat entry;
    if (::lstat(from, &entry) != 0)
        return errno;
    if (S_ISDIR(entry.st_mode))
        return intoItself(oldPath, newPath) ? EINVAL : checkThenRename(from, to);
    const int error = linkThenUnlink(from, to);
    return linkRefused(error) ? checkThenRename(from, to) : error;
}

} // namespace

int renameNoReplace(const QString &oldPath, const QString &newPath)
{
    // A path holding a NUL (a crafted drop, a pasted mask) names no entry; cut
    // short at it, it would name another one.
    if (holdsNul(oldPath) || holdsNul(newPath))
        return EINVAL;
    const SystemPath from(oldPath);
    const SystemPath to(newPath);
    const int error =
        errorOf(::renameat2(AT_FDCWD, from.data(), AT_FDCWD, to.data(), RENAME_NOREPLACE));
    return flagRefused(error) ? renameWithoutFlag(oldPath, newPath, from.data(), to.data()) : error;
}

bool isAlreadyExists(int error)
{
    return error == EEXIST;
}

bool isSameEntry(const QString &path, const QString &otherPath)
{
    struct stat one;
    struct stat other;
    return ::lstat(SystemPath(path).data(), &one) == 0 &&
           ::lstat(SystemPath(otherPath).data(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

DirectoryRenamer::~DirectoryRenamer()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

int DirectoryRenamer::rename(const QString &oldPath, qsizetype fileStart, const QString &newPath)
{
    const QStringView directory = QStringView(oldPath).first(fileStart);
    if (oldPath == newPath || directory.isEmpty() || fileStart == oldPath.size() ||
        !newPath.startsWith(directory) || holdsNul(oldPath) || holdsNul(newPath))
        return renameEntry(oldPath, newPath);
    if (m_handle < 0 || directory != m_directory) {
        if (m_handle >= 0)
            ::close(int(m_handle));
        m_directory = directory.toString();
        m_handle = ::open(SystemPath(directory).data(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_handle < 0)
        return renameEntry(oldPath, newPath);
    const int dir = int(m_handle);
    const SystemPath from(QStringView(oldPath).sliced(fileStart));
    const SystemPath to(QStringView(newPath).sliced(fileStart));
    const int error = errorOf(::renameat2(dir, from.data(), dir, to.data(), RENAME_NOREPLACE));
    // A refused flag or a taken name (perhaps the same entry in other letter
    // case) gets renameEntry()'s full treatment.
    return error == EEXIST || flagRefused(error) ? renameEntry(oldPath, newPath) : error;
}

#include "rename/renameentry.h"

#include "common/pathbytes.h"
#include "rename/renameplan.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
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

// The reservation: an empty entry made under the new name, which only this
// call can have made. A directory reserves a directory, since rename() moves
// a directory onto an empty directory only.
int reserve(const char *to, bool directory, struct stat &reserved)
{
    if (directory)
        return ::mkdir(to, 0700) == 0 && ::lstat(to, &reserved) == 0 ? 0 : errno;
    const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const int error = errorOf(::fstat(fd, &reserved));
    ::close(fd);
    if (error != 0)
        ::unlink(to);
    return error;
}

// Still the very entry made, and still empty: nobody removed it and put one
// of theirs in its place. A directory's emptiness rename() checks itself.
bool isReservation(const char *to, const struct stat &reserved)
{
    struct stat now;
    return ::lstat(to, &now) == 0 && now.st_dev == reserved.st_dev &&
           now.st_ino == reserved.st_ino && (now.st_mode & S_IFMT) == (reserved.st_mode & S_IFMT) &&
           (S_ISDIR(now.st_mode) || now.st_size == 0);
}

void release(const char *to, const struct stat &reserved)
{
    if (!isReservation(to, reserved))
        return;
    if (S_ISDIR(reserved.st_mode))
        ::rmdir(to);
    else
        ::unlink(to);
}

// The last resort, where neither the flag nor hard links are at hand: once the
// name is reserved, no other program can create an entry there, and rename()
// replaces only the reservation.
int renameOverReservation(const char *from, const char *to, bool directory)
{
    struct stat reserved;
    if (const int error = reserve(to, directory, reserved); error != 0)
        return error;
    if (!isReservation(to, reserved))
        return EEXIST; // someone else's entry now: not ours to remove
    if (::rename(from, to) == 0)
        return 0;
    const int error = errno;
    release(to, reserved);
    // Some file systems (FUSE fat) never move a directory onto another; there
    // rename() cannot replace a directory, and a directory never replaces a
    // file, so the free name is safe to take.
    if (directory && error == EPERM)
        return errorOf(::rename(from, to));
    return error;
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
        return intoItself(oldPath, newPath) ? EINVAL : renameOverReservation(from, to, true);
    const int error = linkThenUnlink(from, to);
    return linkRefused(error) ? renameOverReservation(from, to, false) : error;
}

} // namespace

int renameNoReplace(const QString &oldPath, const QString &newPath)
{
    if (namesNoEntry(oldPath) || namesNoEntry(newPath))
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

bool holdsOnlyOldSpelling(const QString &oldPath, const QString &newPath)
{
    const qsizetype fileStart = oldPath.lastIndexOf(u'/') + 1;
    const SystemPath directory(fileStart > 0 ? QStringView(oldPath).first(fileStart) : u".");
    const SystemPath oldName(QStringView(oldPath).sliced(fileStart));
    const SystemPath newName(QStringView(newPath).sliced(fileStart));
    DIR *dir = ::opendir(directory.data());
    if (!dir)
        return false;
    bool holdsOld = false;
    bool holdsNew = false;
    while (const dirent *entry = ::readdir(dir)) {
        holdsOld = holdsOld || std::strcmp(entry->d_name, oldName.data()) == 0;
        holdsNew = holdsNew || std::strcmp(entry->d_name, newName.data()) == 0;
    }
    ::closedir(dir);
    return holdsOld && !holdsNew;
}

namespace {

// A directory opened to name entries in (O_PATH), closed with this object.
class DirectoryHandle {
public:
    explicit DirectoryHandle(const char *path)
        : m_fd(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~DirectoryHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DirectoryHandle(const DirectoryHandle &) = delete;
    DirectoryHandle &operator=(const DirectoryHandle &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

struct EntryRenamer::OpenDirectory {
    explicit OpenDirectory(QStringView directory)
        : path(directory.toString()), handle(SystemPath(directory).data())
    {
    }

    QString path;
    DirectoryHandle handle;
};

EntryRenamer::EntryRenamer() = default;
EntryRenamer::~EntryRenamer() = default;
EntryRenamer::EntryRenamer(EntryRenamer &&) noexcept = default;
EntryRenamer &EntryRenamer::operator=(EntryRenamer &&) noexcept = default;

std::optional<int> EntryRenamer::renameInOpenDirectory(const QString &oldPath,
                                                       const QString &newPath)
{
    const qsizetype fileStart = oldPath.lastIndexOf(u'/') + 1;
    const QStringView directory = QStringView(oldPath).first(fileStart);
    if (directory.isEmpty() || fileStart == oldPath.size() || !newPath.startsWith(directory) ||
        namesNoEntry(oldPath) || namesNoEntry(newPath))
        return std::nullopt;
    if (!m_directory || directory != m_directory->path)
        m_directory = std::make_unique<OpenDirectory>(directory);
    if (!m_directory->handle.isOpen())
        return std::nullopt;
    const int dir = m_directory->handle.fd();
    const SystemPath from(QStringView(oldPath).sliced(fileStart));
    const SystemPath to(QStringView(newPath).sliced(fileStart));
    const int error = errorOf(::renameat2(dir, from.data(), dir, to.data(), RENAME_NOREPLACE));
    // A refused flag or a taken name (perhaps the same entry in other letter
    // case) takes the whole way.
    if (error == EEXIST || flagRefused(error))
        return std::nullopt;
    return error;
}

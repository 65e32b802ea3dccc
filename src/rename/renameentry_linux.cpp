// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renameentry.h"

#include "common/pathbytes.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// An entry by the directory it is in and its name there: once the folders of
// a new name are opened one by one, nothing is looked up by its whole path
// again, so no link planted in between is followed.
struct At {
    int directory;
    const char *name;
};

// link() fails when the new name is taken, so this never replaces either.
int linkThenUnlink(At from, At to)
{
    if (::linkat(from.directory, from.name, to.directory, to.name, 0) != 0)
        return errno;
    if (::unlinkat(from.directory, from.name, 0) == 0)
        return 0;
    const int error = errno;
    ::unlinkat(to.directory, to.name, 0); // the entry keeps its old name
    return error;
}

// The reservation: an empty entry made under the new name, which only this
// call can have made. A directory reserves a directory, since rename() moves
// a directory onto an empty directory only.
int reserve(At to, bool directory, struct stat &reserved)
{
    if (directory)
        return ::mkdirat(to.directory, to.name, 0700) == 0 &&
                       ::fstatat(to.directory, to.name, &reserved, AT_SYMLINK_NOFOLLOW) == 0
                   ? 0
                   : errno;
    const int fd =
        ::openat(to.directory, to.name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const int error = errorOf(::fstat(fd, &reserved));
    ::close(fd);
    if (error != 0)
        ::unlinkat(to.directory, to.name, 0);
    return error;
}

// Still the very entry made, and still empty: nobody removed it and put one
// of theirs in its place. A directory's emptiness rename() checks itself.
bool isReservation(At to, const struct stat &reserved)
{
    struct stat now;
    return ::fstatat(to.directory, to.name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           now.st_dev == reserved.st_dev && now.st_ino == reserved.st_ino &&
           (now.st_mode & S_IFMT) == (reserved.st_mode & S_IFMT) &&
           (S_ISDIR(now.st_mode) || now.st_size == 0);
}

void release(At to, const struct stat &reserved)
{
    if (isReservation(to, reserved))
        ::unlinkat(to.directory, to.name, S_ISDIR(reserved.st_mode) ? AT_REMOVEDIR : 0);
}

// The last resort, where neither the flag nor hard links are at hand. Once
// the name is reserved, no other program can create an entry there, and the
// check right before rename() finds any that replaced the reservation. What
// stays open is the moment between the check and rename(): a program that
// renames its own file onto the very name just then loses it, and no call
// such a file system offers can exclude that. The moment is a few
// microseconds; it is never nothing.
int renameOverReservation(At from, At to, bool directory)
{
    struct stat reserved;
    if (const int error = reserve(to, directory, reserved); error != 0)
        return error;
    if (!isReservation(to, reserved))
        return EEXIST; // someone else's entry now: not ours to remove
    if (::renameat(from.directory, from.name, to.directory, to.name) == 0)
        return 0;
    const int error = errno;
    release(to, reserved);
    // Some file systems (FUSE fat) never move a directory onto another; there
    // rename() cannot replace a directory, and a directory never replaces a
    // file, so the free name is safe to take.
    if (directory && error == EPERM)
        return errorOf(::renameat(from.directory, from.name, to.directory, to.name));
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

int renameWithoutFlag(const QString &oldPath, const QString &newPath, At from, At to)
{
    struct stat entry;
    if (::fstatat(from.directory, from.name, &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISDIR(entry.st_mode))
        return intoItself(oldPath, newPath) ? EINVAL : renameOverReservation(from, to, true);
    const int error = linkThenUnlink(from, to);
    return linkRefused(error) ? renameOverReservation(from, to, false) : error;
}

int renameAt(const QString &oldPath, const QString &newPath, At from, At to)
{
    const int error =
        errorOf(::renameat2(from.directory, from.name, to.directory, to.name, RENAME_NOREPLACE));
    return flagRefused(error) ? renameWithoutFlag(oldPath, newPath, from, to) : error;
}

// A directory opened to name entries in (O_PATH), closed with this object.
class DirectoryHandle {
public:
    DirectoryHandle() = default;
    explicit DirectoryHandle(const char *path)
        : m_fd(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC))
    {
    }
    // The folder name in the directory at, never through a link.
    DirectoryHandle(int at, const char *name)
        : m_fd(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
    }
    ~DirectoryHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DirectoryHandle(const DirectoryHandle &) = delete;
    DirectoryHandle &operator=(const DirectoryHandle &) = delete;
    DirectoryHandle &operator=(DirectoryHandle &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// The folder part that failed to open: a link answers ELOOP, which the user
// hears as such; anything else as the system says it.
int folderError(int at, const char *name)
{
    const int error = errno;
    struct stat entry;
    if (error == ENOTDIR && ::fstatat(at, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(entry.st_mode))
        return ELOOP;
    return error;
}

// Renames the entry named oldPath.sliced(fileStart) in the directory at to
// the rest of newPath after fileStart. The folders of the new name lie below
// that directory; each is opened by itself, without following a link (one
// planted in a shared folder could lead anywhere), and the rename goes into
// the last one by its descriptor.
int renameBelow(const QString &oldPath, const QString &newPath, int at, qsizetype fileStart)
{
    const SystemPath from(QStringView(oldPath).sliced(fileStart));
    const SystemPath to(QStringView(newPath).sliced(fileStart));
    const char *name = to.data();
    DirectoryHandle folder;
    int directory = at;
    for (const char *slash = std::strchr(name, '/'); slash; slash = std::strchr(name, '/')) {
        const std::string part(name, slash);
        DirectoryHandle next(directory, part.c_str());
        if (!next.isOpen())
            return folderError(directory, part.c_str());
        folder = std::move(next);
        directory = folder.fd();
        name = slash + 1;
    }
    return renameAt(oldPath, newPath, {at, from.data()}, {directory, name});
}

} // namespace

int renameNoReplace(const QString &oldPath, const QString &newPath)
{
    if (PathBytes::namesNoEntry(oldPath) || PathBytes::namesNoEntry(newPath))
        return EINVAL;
    const qsizetype fileStart = oldPath.lastIndexOf(u'/') + 1;
    const QStringView directory = QStringView(oldPath).first(fileStart);
    if (!newPath.startsWith(directory)) {
        // Not a rename inside the entry's directory: both paths as they are.
        const SystemPath from(oldPath);
        const SystemPath to(newPath);
        return renameAt(oldPath, newPath, {AT_FDCWD, from.data()}, {AT_FDCWD, to.data()});
    }
    if (directory.isEmpty())
        return renameBelow(oldPath, newPath, AT_FDCWD, 0);
    const DirectoryHandle handle(SystemPath(directory).data());
    if (!handle.isOpen())
        return errno;
    return renameBelow(oldPath, newPath, handle.fd(), fileStart);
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
        PathBytes::namesNoEntry(oldPath) || PathBytes::namesNoEntry(newPath))
        return std::nullopt;
    if (!m_directory || directory != m_directory->path)
        m_directory = std::make_unique<OpenDirectory>(directory);
    if (!m_directory->handle.isOpen())
        return std::nullopt;
    const int dir = m_directory->handle.fd();
    // A taken name (perhaps the same entry in other letter case) takes the
    // whole way.
    if (QStringView(newPath).sliced(fileStart).contains(u'/')) {
        const int error = renameBelow(oldPath, newPath, dir, fileStart);
        return error == EEXIST ? std::nullopt : std::optional<int>(error);
    }
    const SystemPath from(QStringView(oldPath).sliced(fileStart));
    const SystemPath to(QStringView(newPath).sliced(fileStart));
    const int error = errorOf(::renameat2(dir, from.data(), dir, to.data(), RENAME_NOREPLACE));
    // So does a refused flag.
    if (error == EEXIST || flagRefused(error))
        return std::nullopt;
    return error;
}

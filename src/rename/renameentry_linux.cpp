// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renameentry.h"

#include "common/pathbytes.h"
#include "rename/pathparts.h"
#include "rename/reservationjournal_linux.h"

#include <QFileInfo>
#include <QHash>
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

std::optional<Failure> failureOf(int error)
{
    return error == 0 ? std::nullopt : std::optional(Failure::ofNative(error));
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

// A reservation's entry in the batch's journal, where the batch keeps one:
// from just before it is made until this object goes, after the reservation.
class Listed {
public:
    Listed(ReservationJournal *journal, At to, bool directory)
        : m_journal(journal),
          m_entry(journal ? journal->intend(to.directory, to.name, directory) : -1)
    {
    }
    ~Listed()
    {
        if (m_journal)
            m_journal->gone(m_entry);
    }
    Listed(const Listed &) = delete;
    Listed &operator=(const Listed &) = delete;

    void made(const struct stat &reserved)
    {
        if (m_journal)
            m_journal->made(m_entry, reserved.st_ino);
    }

private:
    ReservationJournal *m_journal;
    long long m_entry;
};

// The last resort, where neither the flag nor hard links are at hand. Once
// the name is reserved, no other program can create an entry there, and the
// check right before rename() finds any that replaced the reservation. What
// stays open is the moment between the check and rename(): a program that
// renames its own file onto the very name just then loses it, and no call
// such a file system offers can exclude that. The moment is a few
// microseconds; it is never nothing.
//
// The reservation has to stand at the new name itself: made under another
// name, it could reach the new one only by a hard link or a rename that
// refuses to replace, the very calls these file systems lack. So a process
// killed between making it and renaming over it leaves an empty entry the
// user never had; the journal, where the batch keeps one, lets the next batch
// remove it.
int renameOverReservation(At from, At to, bool directory, ReservationJournal *journal)
{
    struct stat reserved;
    Listed listed(journal, to, directory);
    if (const int error = reserve(to, directory, reserved); error != 0)
        return error;
    listed.made(reserved);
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
// refused flag and must not reach a fallback. For paths taken whole.
bool intoItself(const QString &oldPath, const QString &newPath)
{
    const QString directory = QFileInfo(oldPath).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(newPath).path()).canonicalFilePath();
    return !directory.isEmpty() && (parent == directory || parent.startsWith(directory + u'/'));
}

bool sameEntry(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// intoItself() answers whether the new name lies inside the entry, asked only
// for a directory where the flag is refused.
template <typename IntoItself>
int renameWithoutFlag(At from, At to, IntoItself intoItself, ReservationJournal *journal)
{
    struct stat entry;
    if (::fstatat(from.directory, from.name, &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISDIR(entry.st_mode))
        return intoItself() ? EINVAL : renameOverReservation(from, to, true, journal);
    const int error = linkThenUnlink(from, to);
    return linkRefused(error) ? renameOverReservation(from, to, false, journal) : error;
}

// The journal, where there is one, lists the reservations made on the way.
template <typename IntoItself>
int renameAt(At from, At to, IntoItself intoItself, ReservationJournal *journal = nullptr)
{
    const int error =
        errorOf(::renameat2(from.directory, from.name, to.directory, to.name, RENAME_NOREPLACE));
    return flagRefused(error) ? renameWithoutFlag(from, to, intoItself, journal) : error;
}

// Within one directory, no new name leads into the entry.
int renameInFolder(int directory, const char *from, const char *to, ReservationJournal *journal)
{
    return renameAt(
        {directory, from}, {directory, to}, [] { return false; }, journal);
}

// A directory opened to name entries in (O_PATH), closed with this object.
class DirectoryHandle {
public:
    DirectoryHandle() = default;
    explicit DirectoryHandle(const char *path)
        : m_fd(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC))
    {
    }
    // The folder name in the directory at, through a link only when asked.
    DirectoryHandle(int at, const char *name, bool followLink = false)
        : m_fd(::openat(at, name, O_PATH | O_DIRECTORY | (followLink ? 0 : O_NOFOLLOW) | O_CLOEXEC))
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
// the last one by its descriptor. The new name leads into the entry itself
// when its first folder is the entry.
int renameBelow(const QString &oldPath, const QString &newPath, int at, qsizetype fileStart,
                ReservationJournal *journal = nullptr)
{
    const SystemPath from(QStringView(oldPath).sliced(fileStart));
    const SystemPath to(QStringView(newPath).sliced(fileStart));
    const char *name = to.data();
    DirectoryHandle folder;
    int directory = at;
    struct stat firstFolder = {};
    for (const char *slash = std::strchr(name, '/'); slash; slash = std::strchr(name, '/')) {
        const std::string part(name, slash);
        DirectoryHandle next(directory, part.c_str());
        if (!next.isOpen())
            return folderError(directory, part.c_str());
        if (directory == at && ::fstat(next.fd(), &firstFolder) != 0)
            return errno;
        folder = std::move(next);
        directory = folder.fd();
        name = slash + 1;
    }
    return renameAt(
        {at, from.data()}, {directory, name},
        [&] {
            struct stat entry;
            return directory != at &&
                   ::fstatat(at, from.data(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
                   sameEntry(entry, firstFolder);
        },
        journal);
}

// Whether the directory holds an entry spelt oldName and none spelt newName,
// byte for byte.
bool holdsOnlyOldSpellingIn(int directory, const char *oldName, const char *newName)
{
    const int fd = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    bool holdsOld = false;
    bool holdsNew = false;
    while (const dirent *entry = ::readdir(dir)) {
        holdsOld = holdsOld || std::strcmp(entry->d_name, oldName) == 0;
        holdsNew = holdsNew || std::strcmp(entry->d_name, newName) == 0;
    }
    ::closedir(dir);
    return holdsOld && !holdsNew;
}

} // namespace

int renameNoReplace(const QString &oldPath, const QString &newPath)
{
    if (PathBytes::namesNoEntry(oldPath) || PathBytes::namesNoEntry(newPath))
        return EINVAL;
    const qsizetype fileStart = lastSeparator(oldPath, u'/') + 1;
    const QStringView directory = QStringView(oldPath).first(fileStart);
    if (!newPath.startsWith(directory)) {
        // Not a rename inside the entry's directory: both paths as they are.
        const SystemPath from(oldPath);
        const SystemPath to(newPath);
        return renameAt({AT_FDCWD, from.data()}, {AT_FDCWD, to.data()},
                        [&] { return intoItself(oldPath, newPath); });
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
    const qsizetype fileStart = lastSeparator(oldPath, u'/') + 1;
    const DirectoryHandle directory(
        SystemPath(fileStart > 0 ? QStringView(oldPath).first(fileStart) : u".").data());
    return directory.isOpen() &&
           holdsOnlyOldSpellingIn(directory.fd(),
                                  SystemPath(QStringView(oldPath).sliced(fileStart)).data(),
                                  SystemPath(QStringView(newPath).sliced(fileStart)).data());
}

// The directory of the rows at hand, opened once for them. It is found by its
// listed path when the batch comes to it: the folder it lies in by that path,
// then the directory by its name there. Before each row the name must still
// stand for it; where it has come to stand for another directory (the batch
// moved one there, say), that one is taken as the path now names it, but a
// link is followed only where the batch found that very link the first time
// it came to the directory. A link put in the directory's place later could
// lead anywhere.
struct EntryRenamer::Folders {
    std::optional<Failure> enter(QStringView directory, Look look);
    // Whether the name still stands for the directory at hand; where it does
    // not, the next row that enters the directory finds it again by its path.
    bool confirm();

private:
    std::optional<Failure> findByName();
    bool stillNamed() const;
    Failure linkedFolder() const;

    QString path; // the directory at hand, as listed, ending in '/'
    DirectoryHandle parent;
    int parentError = 0;
    QByteArray name;        // the directory's name in its parent, empty for the root
    struct stat named = {}; // what that name stood for when it was opened
    DirectoryHandle folder;
    // What each directory's name stood for the first time the batch came to
    // it: a link there is followed only where it was the first time.
    QHash<QString, struct stat> firstFound;
    bool stale = false; // confirm() found the name standing for another entry

    friend class EntryRenamer;
};

std::optional<Failure> EntryRenamer::Folders::enter(QStringView directory, Look look)
{
    if (directory == path && folder.isOpen()) {
        if (look == Look::Never || (look == Look::Later && !stale))
            return std::nullopt;
        stale = false;
        return stillNamed() ? std::nullopt : findByName();
    }
    stale = false;
    path = directory.toString();
    const QStringView inside = directory.chopped(1);
    const qsizetype nameStart = lastSeparator(inside, u'/') + 1;
    name = PathBytes::encode(inside.sliced(nameStart));
    parent = DirectoryHandle(name.isEmpty()  ? "/"
                             : nameStart > 0 ? SystemPath(inside.first(nameStart)).data()
                                             : ".");
    parentError = parent.isOpen() ? 0 : errno;
    return findByName();
}

std::optional<Failure> EntryRenamer::Folders::findByName()
{
    folder = DirectoryHandle();
    if (parentError != 0)
        return Failure::ofNative(parentError);
    if (name.isEmpty()) { // the root, which no link can take the place of
        folder = DirectoryHandle("/");
        return folder.isOpen() ? std::nullopt : std::optional(Failure::ofNative(errno));
    }
    struct stat now;
    if (::fstatat(parent.fd(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return Failure::ofNative(errno);
    auto first = firstFound.constFind(path);
    if (first == firstFound.cend())
        first = firstFound.insert(path, now);
    const bool followLink =
        S_ISLNK(now.st_mode) && S_ISLNK(first->st_mode) && sameEntry(now, *first);
    if (S_ISLNK(now.st_mode) && !followLink)
        return linkedFolder();
    folder = DirectoryHandle(parent.fd(), name.constData(), followLink);
    if (!folder.isOpen()) {
        const int error = folderError(parent.fd(), name.constData());
        return error == ELOOP ? linkedFolder() : Failure::ofNative(error);
    }
    if (!followLink && ::fstat(folder.fd(), &now) != 0)
        return Failure::ofNative(errno);
    named = now;
    return std::nullopt;
}

bool EntryRenamer::Folders::stillNamed() const
{
    struct stat now;
    return name.isEmpty() ||
           (::fstatat(parent.fd(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameEntry(now, named) && (now.st_mode & S_IFMT) == (named.st_mode & S_IFMT));
}

bool EntryRenamer::Folders::confirm()
{
    stale = folder.isOpen() && !stillNamed();
    return !stale;
}

Failure EntryRenamer::Folders::linkedFolder() const
{
    return Failure::because(Reason::LinkedFolder, path.chopped(1), SystemError::native(ELOOP));
}

struct EntryRenamer::Reservations : ReservationJournal {
    using ReservationJournal::ReservationJournal;
};

EntryRenamer::EntryRenamer(const QString &journal)
{
    if (journal.isEmpty())
        return;
    const QByteArray path = PathBytes::encode(journal);
    sweepReservations(path);
    m_reservations = std::make_unique<Reservations>(path);
}
EntryRenamer::~EntryRenamer() = default;
EntryRenamer::EntryRenamer(EntryRenamer &&) noexcept = default;
EntryRenamer &EntryRenamer::operator=(EntryRenamer &&) noexcept = default;

// Every step of the rename, its fallbacks and the case-only way through a
// temporary name included, goes through the directory's descriptor: once the
// batch has found the directory, no path leads to it again.
std::optional<Failure> EntryRenamer::rename(const QString &oldPath, const QString &newPath)
{
    return rename(oldPath, newPath, Look::EachRow);
}

std::optional<Failure> EntryRenamer::renameLookingLater(const QString &oldPath,
                                                        const QString &newPath)
{
    return rename(oldPath, newPath, Look::Later);
}

bool EntryRenamer::confirm()
{
    return !m_folders || m_folders->confirm();
}

// The way back goes through the directory at hand, however its name stands
// now: the entry is in it.
std::optional<Failure> EntryRenamer::takeBack(const QString &oldPath, const QString &newPath)
{
    return rename(newPath, oldPath, Look::Never);
}

std::optional<Failure> EntryRenamer::rename(const QString &oldPath, const QString &newPath,
                                            Look look)
{
    const std::optional<qsizetype> inFolder = fileStartInHeldFolder(oldPath, newPath, u'/');
    if (!inFolder)
        return renameByPath(oldPath, newPath);
    const qsizetype fileStart = *inFolder;
    const QStringView directory = QStringView(oldPath).first(fileStart);
    if (!m_folders)
        m_folders = std::make_unique<Folders>();
    if (std::optional<Failure> failure = m_folders->enter(directory, look))
        return failure;
    const int dir = m_folders->folder.fd();
    const QStringView newName = QStringView(newPath).sliced(fileStart);
    if (newName.contains(u'/'))
        return failureOf(renameBelow(oldPath, newPath, dir, fileStart, m_reservations.get()));
    const SystemPath from(QStringView(oldPath).sliced(fileStart));
    const SystemPath to(newName);
    const int error = renameInFolder(dir, from.data(), to.data(), m_reservations.get());
    // A file system that takes both spellings for one finds the entry itself
    // under the new name.
    if (error != EEXIST ||
        QStringView(oldPath).sliced(fileStart).compare(newName, Qt::CaseInsensitive) != 0 ||
        !holdsOnlyOldSpellingIn(dir, from.data(), to.data()))
        return failureOf(error);
    return renameThroughTemporary(
        oldPath, newPath, [&](const QString &stepFrom, const QString &stepTo) {
            return renameInFolder(dir, SystemPath(QStringView(stepFrom).sliced(fileStart)).data(),
                                  SystemPath(QStringView(stepTo).sliced(fileStart)).data(),
                                  m_reservations.get());
        });
}

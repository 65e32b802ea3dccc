// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/reservationjournal_linux.h"

#include <QByteArrayList>
#include <QHash>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// FAT keeps modification times to 2 seconds, exFAT to 10 milliseconds.
constexpr long long timePrecisionNs = 2'000'000'000;

struct Reservation {
    bool isDirectory = false;
    dev_t device = 0;
    ino_t folderInode = 0;
    long long meantNs = 0;
    QByteArray folder;
    QByteArray name;
    std::optional<ino_t> inode;
};

long long nanoseconds(const timespec &time)
{
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

// "+ entry kind device folder-inode time folder name": the intent.
std::optional<Reservation> intent(const QByteArrayList &fields)
{
    bool ok[4] = {};
    Reservation reservation;
    if (fields.size() != 8 || (fields.at(2) != "d" && fields.at(2) != "f"))
        return std::nullopt;
    reservation.isDirectory = fields.at(2) == "d";
    reservation.device = fields.at(3).toULongLong(&ok[0]);
    reservation.folderInode = fields.at(4).toULongLong(&ok[1]);
    reservation.meantNs = fields.at(5).toLongLong(&ok[2]);
    reservation.folder = QByteArray::fromHex(fields.at(6));
    reservation.name = QByteArray::fromHex(fields.at(7));
    ok[3] = !reservation.name.isEmpty() && !reservation.name.contains('/');
    if (!(ok[0] && ok[1] && ok[2] && ok[3]))
        return std::nullopt;
    return reservation;
}

// The reservations still standing, by entry. A line cut short by the kill
// says nothing: its reservation was not made yet.
QHash<long long, Reservation> standing(const QByteArray &journal)
{
    QHash<long long, Reservation> listed;
    QByteArrayList lines = journal.split('\n');
    lines.removeLast(); // after the last line break
    for (const QByteArray &line : std::as_const(lines)) {
        const QByteArrayList fields = line.split(' ');
        bool ok = false;
        const long long entry = fields.value(1).toLongLong(&ok);
        if (!ok)
            continue;
        if (fields.at(0) == "+") {
            if (const std::optional<Reservation> reservation = intent(fields))
                listed.insert(entry, *reservation);
        } else if (fields.at(0) == "=" && fields.size() == 3 && listed.contains(entry)) {
            if (const ino_t inode = fields.at(2).toULongLong(&ok); ok)
                listed[entry].inode = inode;
        } else if (fields.at(0) == "-") {
            listed.remove(entry);
        }
    }
    return listed;
}

bool isOwnEmpty(const Reservation &reservation, const struct stat &found)
{
    const bool empty = reservation.isDirectory
                           ? S_ISDIR(found.st_mode) // rmdir() removes none that holds anything
                           : S_ISREG(found.st_mode) && found.st_size == 0;
    if (!empty || found.st_dev != reservation.device)
        return false;
    if (reservation.inode && found.st_ino == *reservation.inode)
        return true;
    // Made at the time it was meant, where the kill came before its inode
    // was listed, or where the inode changed: FUSE numbers an entry anew once
    // the kernel has forgotten it, as after a rename cut short by the kill.
    const long long apart = nanoseconds(found.st_mtim) - reservation.meantNs;
    return apart >= -timePrecisionNs && apart <= timePrecisionNs;
}

// The folder is opened by its path, but taken only where it is still the
// very folder the reservation was made in.
void removeIfOwn(const Reservation &reservation)
{
    const int folder =
        ::open(reservation.folder.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat found;
    if (::fstat(folder, &found) == 0 && found.st_dev == reservation.device &&
        found.st_ino == reservation.folderInode &&
        ::fstatat(folder, reservation.name.constData(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
        isOwnEmpty(reservation, found))
        ::unlinkat(folder, reservation.name.constData(),
                   reservation.isDirectory ? AT_REMOVEDIR : 0);
    ::close(folder);
}

QByteArray readAll(int fd)
{
    QByteArray all;
    char buffer[65536];
    ssize_t got;
    while ((got = ::pread(fd, buffer, sizeof buffer, all.size())) > 0)
        all.append(buffer, got);
    return all;
}

// The journal open and locked: what it lists is left by a batch that ended.
void sweepOpen(int fd)
{
    struct stat journal;
    if (::fstat(fd, &journal) != 0 || !S_ISREG(journal.st_mode) || journal.st_size == 0)
        return;
    for (const Reservation &reservation : standing(readAll(fd)))
        removeIfOwn(reservation);
    ::ftruncate(fd, 0);
}

// Where the open directory is, as the system names it now.
QByteArray folderPath(int directory)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", directory);
    QByteArray path(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(link, path.data(), path.size());
    if (size <= 0 || size >= path.size() || path.at(0) != '/')
        return {};
    path.truncate(size);
    return path;
}

} // namespace

ReservationJournal::ReservationJournal(QByteArray path) : m_path(std::move(path)) {}

ReservationJournal::~ReservationJournal()
{
    if (m_fd < 0)
        return;
    if (m_standing == 0)
        ::ftruncate(m_fd, 0);
    ::close(m_fd);
}

long long ReservationJournal::intend(int directory, const char *name, bool isDirectory)
{
    struct stat folder;
    if (std::strchr(name, '/') || ::fstat(directory, &folder) != 0 || !open())
        return -1;
    const QByteArray path = folderPath(directory);
    timespec now;
    if (path.isEmpty() || ::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return -1;
    const long long entry = m_next++;
    const QByteArray line = "+ " + QByteArray::number(entry) + (isDirectory ? " d " : " f ") +
                            QByteArray::number(quint64(folder.st_dev)) + ' ' +
                            QByteArray::number(quint64(folder.st_ino)) + ' ' +
                            QByteArray::number(nanoseconds(now)) + ' ' + path.toHex() + ' ' +
                            QByteArray(name).toHex() + '\n';
    if (!append(line))
        return -1;
    ++m_standing;
    return entry;
}

void ReservationJournal::made(long long entry, ino_t inode)
{
    if (entry >= 0)
        append("= " + QByteArray::number(entry) + ' ' + QByteArray::number(quint64(inode)) + '\n');
}

void ReservationJournal::gone(long long entry)
{
    if (entry >= 0 && append("- " + QByteArray::number(entry) + '\n'))
        --m_standing;
}

// Opened once a batch, and only by one that reserves names. What it still
// lists, a batch that ended left: it is swept first.
bool ReservationJournal::open()
{
    if (m_fd >= 0 || m_unusable)
        return m_fd >= 0;
    m_fd = ::open(m_path.constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        sweepOpen(m_fd);
        return true;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_unusable = true;
    return false;
}

// One write(2): a kill keeps the line whole or, rarely, cut short, which the
// sweep passes over.
bool ReservationJournal::append(const QByteArray &line)
{
    return m_fd >= 0 && ::write(m_fd, line.constData(), line.size()) == line.size();
}

void sweepReservations(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        sweepOpen(fd);
    ::close(fd);
}

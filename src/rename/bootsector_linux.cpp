// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/bootsector_linux.h"

#include "rename/mountfield.h"

#include <QSet>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One reading under way, shared by the thread that reads and the one that
// waits for it, whichever goes first.
struct Reading {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    QByteArray name;
};

// The devices whose reading has not come back yet. Never destroyed: a
// reading may outlive everything else of the process.
std::mutex &pendingMutex()
{
    static auto *const mutex = new std::mutex;
    return *mutex;
}
QSet<dev_t> &pending()
{
    static auto *const devices = new QSet<dev_t>;
    return *devices;
}

// Opened without waiting and without following a link, and read only if it
// is still the device the name was found to be.
QByteArray readBootSector(const QByteArray &path, dev_t device)
{
    const int fd =
        ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray name;
    struct stat opened;
    char sector[11];
    if (::fstat(fd, &opened) == 0 && S_ISBLK(opened.st_mode) && opened.st_rdev == device &&
        ::pread(fd, sector, sizeof sector, 0) == qsizetype(sizeof sector))
        name = QByteArray(sector + 3, 8).trimmed().toLower();
    ::close(fd);
    return name;
}

} // namespace

// O_NONBLOCK does not make a block device's read(2) return early, nor does
// poll(2) tell whether it will: the read is made on a thread of its own, and
// a device that has not answered in time is given up on and the thread left
// to it, as the check leaves its worker to a disk that no longer answers.
// Until that reading comes back, the device is not read again, so that a
// device that never answers holds one thread, not one per check.
QByteArray bootSectorName(QByteArrayView mountSource, std::chrono::milliseconds within)
{
    const QByteArray path = unescapedMountField(mountSource);
    struct stat entry;
    if (::lstat(path.constData(), &entry) != 0 || !S_ISBLK(entry.st_mode))
        return {};
    const dev_t device = entry.st_rdev;
    {
        const std::lock_guard lock(pendingMutex());
        if (pending().contains(device))
            return {};
        pending().insert(device);
    }
    const auto reading = std::make_shared<Reading>();
    std::thread([reading, path, device] {
        const QByteArray name = readBootSector(path, device);
        {
            const std::lock_guard lock(pendingMutex());
            pending().remove(device);
        }
        const std::lock_guard lock(reading->mutex);
        reading->name = name;
        reading->done = true;
        reading->answered.notify_all();
    }).detach();
    std::unique_lock lock(reading->mutex);
    if (!reading->answered.wait_for(lock, within, [&reading] { return reading->done; }))
        return {};
    return reading->name;
}

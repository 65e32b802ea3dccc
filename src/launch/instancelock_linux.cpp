// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/instancelock_linux.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock lockInstance(const char *path)
{
    // Read access is all flock needs, so a lock file of any mode will do.
    // Non-blocking, since a FIFO put in its place would hold the open until a
    // writer came, and the start would hang without a window or a word.
    const int fd =
        ::open(path, O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return {InstanceLock::Outcome::Failed, -1, errno};
    // Only a regular file is the lock; whatever else stands there tells
    // nothing about another Taufwerk.
    struct stat file;
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(fd);
        return {InstanceLock::Outcome::NotARegularFile};
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return {InstanceLock::Outcome::Taken, fd};
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return {InstanceLock::Outcome::HeldElsewhere};
    return {InstanceLock::Outcome::Failed, -1, error};
}

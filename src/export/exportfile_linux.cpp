// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/exportfile.h"

#include "common/pathbytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Held open means locked here: programs that keep a file open for writing
// take an fcntl or a flock lock on it. fcntl never reports our own locks, and
// this process holds none on the export file, so a flock we cannot take is
// another's. A link is not followed: what it points to is not the export file.
bool ExportFile::isHeldOpenElsewhere(const QString &path)
{
    const int fd = ::open(PathBytes::encode(path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET; // start 0, length 0: the whole file
    bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    if (!held)
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also lets go of the flock lock if we took it
    return held;
}

// A name holding bytes that are not UTF-8 is listed with those very bytes, so
// that the list names the file as it is on disk. Qt takes the locale's
// encoding to be UTF-8 here whatever the locale says, and so do the names the
// rename writes.
QByteArray ExportLines::encoded(QStringView rows)
{
    return PathBytes::encode(rows);
}

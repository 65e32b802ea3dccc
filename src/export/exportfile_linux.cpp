#include "export/exportfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int openForProbe(const QString &path, int mode)
{
    return ::open(QFile::encodeName(path).constData(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

} // namespace

// Held open means locked here: programs that keep a file open for writing
// take an fcntl or a flock lock on it. fcntl never reports our own locks, and
// this process holds none on the export file, so a flock we cannot take is
// another's.
bool ExportFile::isHeldOpenElsewhere(const QString &path)
{
    const int fd = openForProbe(path, O_RDONLY);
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

void ExportFile::clearSystemError()
{
    errno = 0;
}

int ExportFile::systemError()
{
    return errno;
}

int ExportFile::refusalToWrite(const QString &path)
{
    // Without O_TRUNC: opening tells why, and changes nothing.
    const int fd = openForProbe(path, O_WRONLY);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

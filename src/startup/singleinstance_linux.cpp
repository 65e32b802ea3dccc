// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/singleinstance.h"

#include "startup/runtimefolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Closing the file drops the lock; a process that ends without this closes it
// all the same.
struct SingleInstance::Lock {
    int fd;
    ~Lock() { ::close(fd); }
};

namespace {

Failure failureAt(const QString &path, int error)
{
    Failure failure = Failure::ofSystem(error);
    failure.reason.prepend(path + u": "_s);
    return failure;
}

} // namespace

// An advisory flock on a file in the per-user runtime folder. What the file
// holds does not matter, nor who made it: only a process that still has it
// open and locked keeps another Taufwerk out.
SingleInstance::SingleInstance()
{
    const std::optional<QString> folder = runtimeFolder();
    if (!folder) {
        m_failure = runtimeFolderMissing();
        return;
    }
    const QString path = QDir(*folder).filePath(u"taufwerk.lock"_s);
    // Read access is all flock needs, so a lock file of any mode will do.
    // Non-blocking, since a FIFO put in its place would hold the open until a
    // writer came, and the start would hang without a window or a word.
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        m_failure = failureAt(path, errno);
        return;
    }
    // Only a regular file is the lock; whatever else stands there tells
    // nothing about another Taufwerk.
    struct stat file;
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(fd);
        m_failure = {0, path + u": "_s + reasonText(Reason::NotARegularFile)};
        return;
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_lock.reset(new Lock{fd});
        m_state = State::Taken;
        return;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        m_state = State::HeldElsewhere;
        return;
    }
    m_failure = failureAt(path, error);
}

SingleInstance::~SingleInstance() = default;

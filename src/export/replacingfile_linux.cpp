// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/replacingfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct ReplacingFile::OpenFile {
    int fd;
};

namespace {

constexpr int Attempts = 100; // at names taken by chance

// An old file's read and write bits stay as they were; a new one gets the
// user's defaults. A list is no program: no execute bit, and no set-user-ID,
// set-group-ID or sticky bit, which would lend the file's owner to whoever
// ran it.
void keepModeOf(const QByteArray &oldPath, int fd)
{
    struct stat old;
    if (::lstat(oldPath.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 0666);
}

} // namespace

ReplacingFile::ReplacingFile(const QString &path) : m_path(path) {}

ReplacingFile::~ReplacingFile()
{
    discard();
}

void ReplacingFile::discard()
{
    if (m_file)
        ::close(m_file->fd);
    m_file.reset();
    if (!m_temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
    m_temporaryPath.clear();
}

std::optional<Failure> ReplacingFile::open()
{
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QString name = temporaryName();
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            m_file.reset(new OpenFile{fd});
            m_temporaryPath = name;
            keepModeOf(QFile::encodeName(m_path), fd);
            return std::nullopt;
        }
        if (errno != EEXIST)
            return Failure::ofNative(errno);
    }
    return Failure::ofNative(EEXIST);
}

std::optional<Failure> ReplacingFile::write(const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(m_file->fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno != EINTR)
            return Failure::ofNative(errno);
        if (written > 0)
            done += written;
    }
    return std::nullopt;
}

std::optional<Failure> ReplacingFile::commit()
{
    if (::fdatasync(m_file->fd) != 0)
        return failAndDiscard(errno);
    const int closed = ::close(m_file->fd);
    m_file.reset();
    if (closed != 0)
        return failAndDiscard(errno);
    // rename() replaces the final name's entry itself, a link included.
    if (::rename(QFile::encodeName(m_temporaryPath).constData(),
                 QFile::encodeName(m_path).constData()) != 0)
        return failAndDiscard(errno);
    m_temporaryPath.clear();
    return std::nullopt;
}

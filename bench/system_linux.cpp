// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Reads /proc/self/status afresh on each call and returns the first number on the "name:" line
// times 1024, as the kernel gives it in kB: "VmRSS:   123456 kB" yields 126418944. It returns -1
// when the file cannot be opened or the field is absent.
qint64 statusField(const QByteArray &name)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Every line through the stream's buffer, flushed.
bool writeLines(std::FILE *file, const QList<QByteArray> &lines)
{
    // Every line is attempted even after a short write, because fwrite is called before the
    // earlier result is checked; one failure keeps the result false.
    bool written = true;
    for (const QByteArray &line : lines)
        written =
            std::fwrite(line.constData(), 1, size_t(line.size()), file) == size_t(line.size()) &&
            written;
    return std::fflush(file) == 0 && written;
}

} // namespace

namespace System {

void resetPeakResident()
{
    // Writing 5 sets the peak to the current resident size.
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

qint64 residentBytes()
{
    return statusField("VmRSS");
}

qint64 peakResidentBytes()
{
    return statusField("VmHWM");
}

void releaseFreeHeap()
{
    // With a pad of 0, glibc keeps no extra free space at the top of the heap.
    malloc_trim(0);
}

QString fileSystemName(const QString &path)
{
    struct statfs info {};
    // A path statfs cannot examine, such as a missing one, is named "?", so isTmpfs is false for
    // it; unknown kinds show their type number in hex.
    if (statfs(QFile::encodeName(path).constData(), &info) != 0)
        return u"?"_s;
    switch (info.f_type) {
    case TMPFS_MAGIC:
        return u"tmpfs"_s;
    case EXT4_SUPER_MAGIC: // ext2 and ext3 share it
        return u"ext4"_s;
    case BTRFS_SUPER_MAGIC:
        return u"btrfs"_s;
    case XFS_SUPER_MAGIC:
        return u"xfs"_s;
    case OVERLAYFS_SUPER_MAGIC:
        return u"overlay"_s;
    default:
        return u"fs 0x%1"_s.arg(quint64(info.f_type), 0, 16);
    }
}

qsizetype argumentSpace()
{
    constexpr qsizetype Margin = 2048;
    // The result is ARG_MAX less 2048 less, for each inherited variable, its bytes, its
    // terminating zero and one pointer: with ARG_MAX 2097152 and a single 10-character variable on
    // 64 bits, 2097152 - 2048 - 19 = 2095085.
    qsizetype space = qsizetype(sysconf(_SC_ARG_MAX)) - Margin;
    for (char **variable = environ; *variable; ++variable)
        space -= qsizetype(std::strlen(*variable) + 1 + sizeof(char *));
    return space;
}

std::future<bool> startOneAfterAnother(const QString &program,
                                       const QList<QStringList> &commandLines)
{
    // Everything is encoded into byte arrays before the thread starts, so the thread works only on
    // its own moved-in copy; the program is also each argv[0].
    QList<QList<QByteArray>> lines;
    for (const QStringList &arguments : commandLines) {
        QList<QByteArray> &line = lines.emplace_back();
        line.append(QFile::encodeName(program));
        for (const QString &argument : arguments)
            line.append(QFile::encodeName(argument));
    }
    return std::async(std::launch::async, [lines = std::move(lines)] {
        for (const QList<QByteArray> &line : lines) {
            std::vector<char *> argv;
            for (const QByteArray &argument : line)
                argv.push_back(const_cast<char *>(argument.constData()));
            argv.push_back(nullptr);
            pid_t child = 0;
            int status = 0;
            // posix_spawn does not search PATH, so program must be a path; the first failed spawn,
            // signal death or non-zero exit returns false and leaves the remaining command lines
            // unstarted, while no command lines at all give true.
            if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
                waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0)
                return false;
        }
        return true;
    });
}

bool isTmpfs(const QString &path)
{
    return fileSystemName(path) == u"tmpfs"_s;
}

bool createFiles(const QString &directory, const QStringList &names)
{
    const QByteArray prefix = QFile::encodeName(directory) + '/';
    for (const QString &name : names) {
        // O_EXCL makes a name that already exists a failure; the loop stops there, and files
        // created before it remain.
        const int fd = ::open((prefix + QFile::encodeName(name)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

void flushFileSystems()
{
    ::sync();
}

qsizetype renameLoop(const QList<PathPair> &pairs)
{
    qsizetype failed = 0;
    for (const PathPair &pair : pairs) {
        // RENAME_NOREPLACE makes an existing target a failure instead of overwriting it; a failure
        // is counted and the loop goes on with the next pair.
        if (::renameat2(AT_FDCWD, pair.first.constData(), AT_FDCWD, pair.second.constData(),
                        RENAME_NOREPLACE) != 0)
            ++failed;
    }
    return failed;
}

bool writeLoop(const QString &path, const QList<QByteArray> &lines)
{
    // Mode "wb" truncates a file that already exists.
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    const bool written = writeLines(file, lines);
    return std::fclose(file) == 0 && written;
}

bool atomicReplace(const QString &path, const QList<QByteArray> &lines)
{
    const QByteArray target = QFile::encodeName(path);
    // The temporary file sits beside the target, so the final rename stays within one file system.
    const QByteArray temporary = target + ".new";
    std::FILE *file = std::fopen(temporary.constData(), "wb");
    if (!file)
        return false;
    // fdatasync runs before close so the data is on disk before the rename makes the new file
    // visible under the target's name.
    bool written = writeLines(file, lines) && ::fdatasync(fileno(file)) == 0;
    written = std::fclose(file) == 0 && written;
    return written && std::rename(temporary.constData(), target.constData()) == 0;
}

bool entryExists(const QByteArray &path)
{
    struct stat entry;
    // Any lstat error, including a denied permission, is reported as no entry.
    return ::lstat(path.constData(), &entry) == 0;
}

} // namespace System

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A small exFAT or FAT file system in an image file, mounted through FUSE for
// the life of the object: file systems that take both spellings of a name for
// one and refuse RENAME_NOREPLACE and hard links. Where /dev/fuse, the tools
// or the mount are missing, nothing is mounted and whyNot() says why.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

class FuseMount {
public:
    enum Kind { ExfatFuse, FuseFat };

    explicit FuseMount(Kind kind)
    {
        const QString tool =
            kind == ExfatFuse ? QStringLiteral("mount.exfat-fuse") : QStringLiteral("fusefat");
        const QString mkfs =
            kind == ExfatFuse ? QStringLiteral("mkfs.exfat") : QStringLiteral("mkfs.vfat");
        if (!QFile::exists(QStringLiteral("/dev/fuse")))
            m_whyNot = QStringLiteral("no /dev/fuse here");
        else if (!has(tool) || !has(mkfs) || !has(QStringLiteral("fusermount")))
            m_whyNot =
                tool + QStringLiteral(", ") + mkfs + QStringLiteral(" or fusermount missing");
        else if (!m_work.isValid() || !QDir().mkpath(path()) || !makeImage(mkfs))
            m_whyNot = QStringLiteral("no image file could be made");
        else if (!(kind == ExfatFuse ? mountExfat(tool) : mountFat(tool)))
            m_whyNot = tool + QStringLiteral(" could not mount the image");
    }
    ~FuseMount()
    {
        // A file still open in the mount can keep it busy for a moment; after
        // that it is detached, to go once the last user is gone.
        const QString unmount = QStringLiteral("fusermount");
        for (int attempt = 0; m_mounted && attempt < 20; ++attempt) {
            m_mounted = !run(unmount, {QStringLiteral("-u"), path()});
            if (m_mounted)
                QThread::msleep(100);
        }
        if (m_mounted)
            run(unmount, {QStringLiteral("-u"), QStringLiteral("-z"), path()});
        if (!m_loopDevice.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loopDevice});
    }
    FuseMount(const FuseMount &) = delete;
    FuseMount &operator=(const FuseMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_work.filePath(QStringLiteral("mnt")); }

    // The process that serves the mount: the one whose command line names
    // its folder. 0 when none is found.
    qint64 daemonPid() const
    {
        const QByteArray folder = QFile::encodeName(path());
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (isPid && commandLine.open(QIODevice::ReadOnly) &&
                commandLine.readAll().split('\0').contains(folder))
                return pid;
        }
        return 0;
    }

private:
    static bool has(const QString &tool)
    {
        return !QStandardPaths::findExecutable(tool).isEmpty() ||
               !QStandardPaths::findExecutable(
                    tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                    .isEmpty();
    }
    static bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit)
            return false;
        if (output)
            *output = QString::fromLocal8Bit(process.readAll()).trimmed();
        return process.exitCode() == 0;
    }
    QString image() const { return m_work.filePath(QStringLiteral("fs.img")); }

    bool makeImage(const QString &mkfs)
    {
        QFile file(image());
        return file.open(QIODevice::WriteOnly) && file.resize(64 << 20) &&
               (file.close(), run(mkfs, {image()}));
    }
    bool isFuse() const
    {
        return QStorageInfo(path()).rootPath() == path() &&
               QStorageInfo(path()).fileSystemType().startsWith(QByteArrayLiteral("fuse"));
    }
    // As root, exfat-fuse asks for a block device: a loop device then carries
    // the image.
    bool mountExfat(const QString &tool)
    {
        m_mounted = run(tool, {image(), path()}) && isFuse();
        if (!m_mounted &&
            run(QStringLiteral("losetup"),
                {QStringLiteral("-f"), QStringLiteral("--show"), image()}, &m_loopDevice))
            m_mounted = run(tool, {m_loopDevice, path()}) && isFuse();
        else if (!m_mounted)
            m_loopDevice.clear();
        return m_mounted;
    }
    bool mountFat(const QString &tool)
    {
        m_mounted =
            run(tool, {QStringLiteral("-o"), QStringLiteral("rw+"), image(), path()}) && isFuse();
        return m_mounted;
    }

    QTemporaryDir m_work;
    QString m_loopDevice;
    QString m_whyNot;
    bool m_mounted = false;
};

// Stops a process for as long as this lives, and lets it go on however the
// test ends: a FUSE daemon stopped answers nothing, as an unreachable share.
class Stopped {
public:
    explicit Stopped(qint64 pid) : m_pid(pid_t(pid)) { ::kill(m_pid, SIGSTOP); }
    ~Stopped() { ::kill(m_pid, SIGCONT); }
    Stopped(const Stopped &) = delete;
    Stopped &operator=(const Stopped &) = delete;

private:
    pid_t m_pid;
};

// Whether every thread of the process has stopped. A signal only asks: a
// daemon that reads one more request before it stops holds it, and the
// process that asked waits for the answer whatever kills it.
inline bool isStopped(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks + u'/' + task + QStringLiteral("/stat"));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = status.readAll();
        if (line.mid(line.lastIndexOf(')') + 2, 1) != "T")
            return false;
    }
    return true;
}

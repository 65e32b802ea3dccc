// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/filenamerules.h"

#include "common/pathbytes.h"
#include "rename/bootsector_linux.h"

#include <QByteArrayList>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace {

// statfs's answers for the kernel's own drivers and for FUSE.
constexpr unsigned long FatMagic = 0x4d44; // msdos and vfat alike
constexpr unsigned long ExfatMagic = 0x2011BAB0;
constexpr unsigned long NtfsMagic = 0x5346544e; // ntfs and ntfs3
constexpr unsigned long FuseMagic = 0x65735546;

struct MountLine {
    QByteArray type;   // "fuse.fusefat", "fuseblk", ...
    QByteArray source; // the device or image it mounts
};

// The mount of the file system with that device number, as this process
// sees it.
MountLine mountOf(dev_t device)
{
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountInfo.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wanted =
        QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (const QByteArray &line : mountInfo.readAll().split('\n')) {
        const QByteArrayList fields = line.split(' ');
        if (fields.size() < 3 || fields.at(2) != wanted)
            continue;
        // The optional fields end with "-"; type and source follow.
        const qsizetype dash = fields.indexOf("-");
        if (dash > 0 && dash + 2 < fields.size())
            return {fields.at(dash + 1), fields.at(dash + 2)};
    }
    return {};
}

// A boot sector comes back from a device at hand in a moment; a disk that
// first spins up takes longer, and one that never answers is given up on.
constexpr std::chrono::seconds bootSectorWithin(2);

// What a block device holds, as udev found it, or else as its boot sector
// says, where this process may read it in time: nothing otherwise.
QByteArray blockDeviceType(dev_t device, const QByteArray &source)
{
    QFile udev(QStringLiteral("/run/udev/data/b%1:%2").arg(major(device)).arg(minor(device)));
    if (udev.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : udev.readAll().split('\n')) {
            if (line.startsWith("E:ID_FS_TYPE="))
                return line.sliced(13);
        }
    }
    return bootSectorName(source, bootSectorWithin);
}

// exfat-fuse and ntfs-3g both mount a device as "fuseblk", without saying
// which they are. One that cannot be told apart, or not in time, gets
// exFAT's rules: they refuse more than NTFS's, and a name refused ahead is
// better than a failed one.
NameRules fuseRules(dev_t device)
{
    const MountLine mount = mountOf(device);
    if (mount.type == "fuse.fusefat")
        return NameRules::FuseFat;
    if (mount.type == "fuse.exfat" || mount.type == "fuse.exfat-fuse")
        return NameRules::ExfatFuse;
    if (mount.type == "fuse.ntfs-3g" || mount.type == "fuse.lowntfs-3g" ||
        mount.type == "fuse.ntfs")
        return NameRules::Ntfs;
    if (mount.type != "fuseblk")
        return NameRules::Posix;
    const QByteArray type = blockDeviceType(device, mount.source);
    return type.startsWith("ntfs") ? NameRules::Ntfs : NameRules::ExfatFuse;
}

} // namespace

// Linux itself refuses only "/" and NUL, which the plan handles already; the
// drivers of Windows' file systems refuse more, each its own.
NameRules nameRulesFor(QStringView directory)
{
    // A folder that is gone (an earlier row moved it) stood on the file
    // system of the nearest folder above it that is there.
    QByteArray path = PathBytes::encode(directory.isEmpty() ? u"." : directory);
    struct statfs fileSystem;
    struct stat folder;
    while (::statfs(path.constData(), &fileSystem) != 0) {
        while (path.endsWith('/') && path.size() > 1)
            path.chop(1);
        const qsizetype parent = path.lastIndexOf('/');
        if (parent < 0 || path == "/")
            return NameRules::Posix;
        path.truncate(parent + 1);
    }
    switch (static_cast<unsigned long>(fileSystem.f_type)) {
    case FatMagic:
    case ExfatMagic:
        return NameRules::Fat;
    case NtfsMagic:
        return NameRules::Ntfs;
    case FuseMagic:
        return ::stat(path.constData(), &folder) == 0 ? fuseRules(folder.st_dev) : NameRules::Posix;
    default:
        return NameRules::Posix;
    }
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renamedisk.h"

#include <QDirIterator>
#include <QFileInfo>

RenameDisk::Kind SystemDisk::kind(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isShortcut() || info.isJunction())
        return Kind::Link;
    if (!info.exists())
        return Kind::None;
    return info.isDir() ? Kind::Directory : Kind::File;
}

// NTFS, FAT and exFAT all take two spellings of a name for one.
SystemDisk::Listing SystemDisk::read(const QString &directory)
{
    Listing listing;
    listing.foldsCase = true;
    QDirIterator it(directory,
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        listing.entries.insert(it.fileName(), kind(it.filePath()));
    }
    return listing;
}

bool SystemDisk::isDirectory(const QString &path)
{
    return QFileInfo(path).isDir();
}

qsizetype SystemDisk::nameMax(QStringView)
{
    return 255; // UTF-16 code units per name on NTFS, FAT and exFAT alike
}

bool SystemDisk::fitsName(QStringView directory, QStringView name)
{
    return name.size() <= nameMax(directory);
}

// Windows tells a read-only volume, another drive and a denied folder only
// when it is asked to change something: the rename says so then.
std::optional<Reason> SystemDisk::mountRefusal(QStringView, QStringView)
{
    return std::nullopt;
}

std::optional<Reason> SystemDisk::writeRefusal(QStringView, const QString &)
{
    return std::nullopt;
}

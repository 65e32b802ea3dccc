#include "rename/renamedisk.h"

#include <QFileInfo>

SystemDisk::SystemDisk() = default;

SystemDisk::~SystemDisk() = default;

RenameDisk::Kind SystemDisk::kind(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isShortcut() || info.isJunction())
        return Kind::Link;
    if (!info.exists())
        return Kind::None;
    return info.isDir() ? Kind::Directory : Kind::File;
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

#include "common/runtimefolder.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

std::optional<QString> inRuntimeFolder(const QString &name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return std::nullopt;
    return QDir(folder).filePath(name);
}

Failure runtimeFolderMissing()
{
    return {0, u"Es gibt keinen Laufzeitordner (XDG_RUNTIME_DIR)."_s};
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/runtimefolder.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

std::optional<QString> runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

Failure runtimeFolderMissing()
{
    return {0, u"Es gibt keinen Laufzeitordner (XDG_RUNTIME_DIR)."_s};
}

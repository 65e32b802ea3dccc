// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/runtimefolder.h"

#include <QStandardPaths>

std::optional<QString> runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // QStandardPaths answers with an empty string when it finds no runtime location; the caller
    // then reports runtimeFolderMissing().
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

Failure runtimeFolderMissing()
{
    return Failure::because(Reason::NoRuntimeFolder);
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rename/renamecheck.h"

#include <QStringList>

// The rows of a rename or a check from paths and their new names side by
// side, as a test lists them.
inline RenameRows renameRows(const QStringList &paths, const QStringList &newNames)
{
    return {paths.size(), [paths](qsizetype row) { return paths.at(row); },
            [newNames](qsizetype row, QString &out) { out += newNames.at(row); }};
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "rename/filenamerules.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <functional>

// What one row asks of the disk, decided from its names alone: the batch
// rename and the rename check both start from here, so that "skip",
// "unchanged" and "invalid" mean the same to both.
struct RenamePlan {
    enum Kind : quint8 {
        Skip,      // an empty new name: nothing is attempted
        Unchanged, // the entry has that name already: nothing to do
        Invalid,   // the name can never be given here; `invalid` says why
        Try,       // the entry is to go to the new path
    };
    Kind kind = Skip;
    Reason invalid = Reason::NameNotAllowed;
    NameRules rules = NameRules::Posix; // the folder's, which an invalid name broke
    // For Try: the length of the old path's folder, its last separator
    // included, which the new path starts with.
    qsizetype folderSize = 0;
};

// Plans the row of the entry at oldPath that is to be named newName in its
// directory. For Try, newPath holds the path to rename it to (written into
// the caller's string, so that a long batch reuses one), spelt with the
// platform's own separator. The folders' name
// rules are asked of rules, which keeps them for the rows to come.
RenamePlan planRename(QStringView oldPath, QStringView newName, QChar separator, QString &newPath,
                      FolderNameRules &rules);
// The new path of a row to try, written into newPath: the entry's directory
// (its last separator included) and the new name, spelt with the
// platform's own separator.
void setNewPath(QString &newPath, QStringView directory, QStringView newName, QChar separator);
// The same for a single row.
RenamePlan planRename(QStringView oldPath, QStringView newName, QChar separator, QString &newPath);

// Whether the folder of a path takes two spellings of a name for one, by the
// folders' rules: what the batch's plan asks to compare its paths (batchplan.h).
std::function<bool(const QString &path)> caseFolding(FolderNameRules &rules, QChar separator);

// Why a new name cannot be given inside the entry's directory, from the name
// alone: a separator into a subdirectory below is fine; an empty, "." or ".."
// part names no entry there, or one outside. Separated as isSeparator() says.
std::optional<Reason> newNameFault(QStringView newName, QChar separator);

// Whether the new name leads into the entry itself, as "d" to "d/e" does:
// for a directory, a move into its own subdirectory, which no file system
// makes.
bool leadsIntoItself(QStringView oldPath, QStringView newName, QChar separator);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renameentry.h"

#include "common/pathbytes.h"
#include "rename/pathparts.h"
#include "rename/temporaryname.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// A case-insensitive file system finds the old entry under the new spelling
// and calls the name taken.
bool isOtherSpellingOfItself(const QString &oldPath, const QString &newPath)
{
    const QStringView directory = PathParts::of(oldPath, QDir::separator()).directory(oldPath);
    return oldPath.compare(newPath, Qt::CaseInsensitive) == 0 && newPath.startsWith(directory) &&
           holdsOnlyOldSpelling(oldPath, newPath);
}

std::optional<Failure> failureOf(int error)
{
    if (error == 0)
        return std::nullopt;
    return Failure::ofNative(error);
}

} // namespace

std::optional<Failure> renameByPath(const QString &oldPath, const QString &newPath)
{
    const int error = renameNoReplace(oldPath, newPath);
    if (isAlreadyExists(error) && isOtherSpellingOfItself(oldPath, newPath))
        return renameThroughTemporary(oldPath, newPath, renameNoReplace);
    return failureOf(error);
}

std::optional<qsizetype> fileStartInHeldFolder(const QString &oldPath, const QString &newPath,
                                               QChar separator)
{
    const qsizetype fileStart = lastSeparator(oldPath, separator) + 1;
    const QStringView directory = QStringView(oldPath).first(fileStart);
    if (directory.isEmpty() || fileStart == oldPath.size() || !newPath.startsWith(directory) ||
        PathBytes::namesNoEntry(oldPath) || PathBytes::namesNoEntry(newPath))
        return std::nullopt;
    return fileStart;
}

std::optional<Failure> renameThroughTemporary(const QString &oldPath, const QString &newPath,
                                              const RenameStep &step)
{
    const QStringView directory = PathParts::of(oldPath, QDir::separator()).directory(oldPath);
    const QStringView oldName = PathParts::of(oldPath, QDir::separator()).fileName(oldPath);
    QString temporary;
    int error = 0;
    // A taken temporary name is simply not ours; try another. Should the
    // program be stopped between the steps, the name tells whose entry it is.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory.toString() + temporaryName(oldName, attempt);
        error = step(oldPath, temporary);
        if (!isAlreadyExists(error))
            break;
    }
    if (error != 0)
        return failureOf(error);
    error = step(temporary, newPath);
    if (error == 0 || step(temporary, oldPath) == 0)
        return failureOf(error);
    // Even the way back is taken by now: the entry stays whole under the
    // temporary name, and the user must learn which.
    const QStringView name = PathParts::of(temporary, QDir::separator()).fileName(temporary);
    return Failure::ofNative(error).adding(Reason::StrandedUnder, name.toString());
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renameplan.h"

#include "common/pathbytes.h"
#include "rename/filenamerules.h"
#include "rename/pathparts.h"

#include <algorithm>

namespace {

// How bad a part is: leaving the directory is worse than a "." part, which
// is worse than an empty one; the worst part decides.
int severity(Reason reason)
{
    switch (reason) {
    case Reason::LeavesFolder:
        return 3;
    case Reason::DotPart:
        return 2;
    case Reason::EmptyPart:
        return 1;
    default:
        return 0;
    }
}

std::optional<Reason> partFault(QStringView part)
{
    if (part.isEmpty())
        return Reason::EmptyPart;
    if (part == u".")
        return Reason::DotPart;
    if (part == u"..")
        return Reason::LeavesFolder;
    return std::nullopt;
}

} // namespace

std::optional<Reason> newNameFault(QStringView newName, QChar separator)
{
    std::optional<Reason> worst;
    qsizetype partStart = 0;
    for (qsizetype i = 0; i <= newName.size(); ++i) {
        if (i < newName.size() && !isSeparator(newName[i], separator))
            continue;
        const std::optional<Reason> fault = partFault(newName.sliced(partStart, i - partStart));
        if (fault && (!worst || severity(*fault) > severity(*worst)))
            worst = fault;
        partStart = i + 1;
    }
    return worst;
}

bool leadsIntoItself(QStringView oldPath, QStringView newName, QChar separator)
{
    const QStringView fileName = PathParts::of(oldPath, separator).fileName(oldPath);
    return newName.size() > fileName.size() && newName.startsWith(fileName) &&
           isSeparator(newName[fileName.size()], separator);
}

void setNewPath(QString &newPath, QStringView directory, QStringView newName, QChar separator)
{
    newPath.resize(0); // keeps the capacity
    newPath.append(directory).append(newName);
    // Where "/" is a second separator, the new path is spelt natively, so that
    // "sub/x" and "sub\x" are one path to every row that meets it.
    if (separator != u'/')
        std::replace(newPath.begin() + directory.size(), newPath.end(), u'/', separator.unicode());
}

RenamePlan planRename(QStringView oldPath, QStringView newName, QChar separator, QString &newPath,
                      FolderNameRules &rules)
{
    if (newName.isEmpty())
        return {RenamePlan::Skip};
    const PathParts parts = PathParts::of(oldPath, separator);
    const QStringView fileName = parts.fileName(oldPath);
    if (fileName == newName)
        return {RenamePlan::Unchanged};
    if (fileName.isEmpty())
        return {RenamePlan::Invalid, Reason::NoName};
    if (PathBytes::namesNoEntry(oldPath) || PathBytes::namesNoEntry(newName))
        return {RenamePlan::Invalid, Reason::NulCharacter};
    // Such a name is never tried: the disk would take it to another directory.
    if (const std::optional<Reason> fault = newNameFault(newName, separator))
        return {RenamePlan::Invalid, *fault};
    // Nor is a name the folder's file system would refuse: told in its own
    // words rather than as whatever number the system gives for it.
    const QStringView directory = parts.directory(oldPath);
    const NameRules folderRules = rules(directory);
    if (const std::optional<NameFault> fault = nameRuleFault(newName, folderRules))
        return {RenamePlan::Invalid, fault->reason, folderRules};
    setNewPath(newPath, directory, newName, separator);
    return {RenamePlan::Try, Reason::NameNotAllowed, NameRules::Posix, parts.fileStart};
}

std::function<bool(const QString &path)> caseFolding(FolderNameRules &rules, QChar separator)
{
    return [&rules, separator](const QString &path) {
        return foldsCase(rules(PathParts::of(path, separator).directory(path)));
    };
}

RenamePlan planRename(QStringView oldPath, QStringView newName, QChar separator, QString &newPath)
{
    FolderNameRules rules;
    return planRename(oldPath, newName, separator, newPath, rules);
}

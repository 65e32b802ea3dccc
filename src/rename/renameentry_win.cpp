// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renameentry.h"

#include "common/pathbytes.h"
#include "common/systempath_win.h"
#include "rename/pathparts.h"

#include <windows.h>

#include <algorithm>

namespace {

// Whether a folder of the new name below the entry's own is a link or a
// junction, which could lead anywhere. Windows moves by whole paths only, so
// the folders are looked at just before the move, not opened for it.
bool leadsThroughLink(const QString &oldPath, const QString &newPath)
{
    const qsizetype fileStart = lastSeparator(oldPath, u'\\') + 1;
    if (!newPath.startsWith(QStringView(oldPath).first(fileStart)))
        return false;
    for (qsizetype i = fileStart; i < newPath.size(); ++i) {
        if (!isSeparator(newPath[i], u'\\'))
            continue;
        const DWORD attributes = GetFileAttributesW(systemPath(newPath.first(i)).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
    }
    return false;
}

} // namespace

int renameNoReplace(const QString &oldPath, const QString &newPath)
{
    if (PathBytes::namesNoEntry(oldPath) || PathBytes::namesNoEntry(newPath))
        return ERROR_INVALID_NAME;
    if (leadsThroughLink(oldPath, newPath))
        return ERROR_CANT_RESOLVE_FILENAME;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the new name is taken.
    if (MoveFileExW(systemPath(oldPath).c_str(), systemPath(newPath).c_str(), 0))
        return 0;
    return int(GetLastError());
}

bool isAlreadyExists(int error)
{
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// The search answers with the name as the directory spells it, whichever
// spelling it was asked for.
bool holdsOnlyOldSpelling(const QString &oldPath, const QString &newPath)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(systemPath(newPath).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    const auto spelt = QStringView(reinterpret_cast<const char16_t *>(found.cFileName));
    const qsizetype fileStart = oldPath.size() - spelt.size();
    return fileStart > 0 && QStringView(oldPath).sliced(fileStart) == spelt &&
           QStringView(newPath).sliced(fileStart) != spelt;
}

// Windows finds the entry by its whole path; no directory is kept open. Its
// rename never replaces by itself, so it reserves no names.
struct EntryRenamer::Folders {};
struct EntryRenamer::Reservations {};

EntryRenamer::EntryRenamer(const QString &) {}
EntryRenamer::~EntryRenamer() = default;
EntryRenamer::EntryRenamer(EntryRenamer &&) noexcept = default;
EntryRenamer &EntryRenamer::operator=(EntryRenamer &&) noexcept = default;

std::optional<Failure> EntryRenamer::rename(const QString &oldPath, const QString &newPath)
{
    return renameByPath(oldPath, newPath);
}

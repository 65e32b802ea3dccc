#include "rename/renameentry.h"

#include "common/systempath_win.h"

#include <windows.h>

int renameNoReplace(const QString &oldPath, const QString &newPath)
{
    // A path holding a NUL (a crafted drop, a pasted mask) names no entry; cut
    // short at it, it would name another one.
    if (oldPath.contains(QChar(0)) || newPath.contains(QChar(0)))
        return ERROR_INVALID_NAME;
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

// Windows finds the entry by its whole path; no directory is kept open.
struct EntryRenamer::OpenDirectory {};

EntryRenamer::EntryRenamer() = default;
EntryRenamer::~EntryRenamer() = default;
EntryRenamer::EntryRenamer(EntryRenamer &&) noexcept = default;
EntryRenamer &EntryRenamer::operator=(EntryRenamer &&) noexcept = default;

std::optional<int> EntryRenamer::renameInOpenDirectory(const QString &, const QString &)
{
    return std::nullopt;
}

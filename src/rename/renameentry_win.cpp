#include "rename/renameentry.h"

#include <windows.h>

namespace {

const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

// The entry itself, not what a link points to; directories too.
bool fileIdentity(const QString &path, BY_HANDLE_FILE_INFORMATION &info)
{
    const HANDLE handle = CreateFileW(
        wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return known;
}

} // namespace

int renameNoReplace(const QString &oldPath, const QString &newPath)
{
    // A path holding a NUL (a crafted drop, a pasted mask) names no entry; cut
    // short at it, it would name another one.
    if (oldPath.contains(QChar(0)) || newPath.contains(QChar(0)))
        return ERROR_INVALID_NAME;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the new name is taken.
    if (MoveFileExW(wide(oldPath), wide(newPath), 0))
        return 0;
    return int(GetLastError());
}

bool isAlreadyExists(int error)
{
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

bool isSameEntry(const QString &path, const QString &otherPath)
{
    BY_HANDLE_FILE_INFORMATION one;
    BY_HANDLE_FILE_INFORMATION other;
    return fileIdentity(path, one) && fileIdentity(otherPath, other) &&
           one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

// Windows finds the entry by its whole path; nothing is kept between rows.
DirectoryRenamer::~DirectoryRenamer() = default;

int DirectoryRenamer::rename(const QString &oldPath, qsizetype, const QString &newPath)
{
    return renameEntry(oldPath, newPath);
}

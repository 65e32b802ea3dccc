#include "export/exportfile.h"

#include <QStringEncoder>

#include <qt_windows.h>

namespace {

HANDLE openExisting(const QString &path, DWORD access, DWORD sharing)
{
    return CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), access, sharing, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

// A program that holds the file open shares it with nobody who wants it all
// to themselves: asking for that is the test.
bool ExportFile::isHeldOpenElsewhere(const QString &path)
{
    const HANDLE file = openExisting(path, GENERIC_READ, 0);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    }
    CloseHandle(file);
    return false;
}

void ExportFile::clearSystemError()
{
    SetLastError(ERROR_SUCCESS);
}

int ExportFile::systemError()
{
    return int(GetLastError());
}

int ExportFile::refusalToWrite(const QString &path)
{
    // OPEN_EXISTING without truncation: opening tells why, and changes nothing.
    const HANDLE file = openExisting(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (file == INVALID_HANDLE_VALUE)
        return int(GetLastError());
    CloseHandle(file);
    return 0;
}

QByteArray ExportFile::encoded(QStringView rows)
{
    return QStringEncoder(QStringConverter::System).encode(rows);
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/exportfile.h"

#include "common/systempath_win.h"

#include <QStringEncoder>

#include <qt_windows.h>

// A program that holds the file open shares it with nobody who wants it all
// to themselves: asking for that is the test. A link is opened as itself:
// what it points to is not the export file.
bool ExportFile::isHeldOpenElsewhere(const QString &path)
{
    const HANDLE file =
        CreateFileW(systemPath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    }
    CloseHandle(file);
    return false;
}

QByteArray ExportLines::encoded(QStringView rows)
{
    return QStringEncoder(QStringConverter::System).encode(rows);
}

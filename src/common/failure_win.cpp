// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/failure.h"

#include <qt_windows.h>

// The codes MoveFileExW, CreateFileW, WriteFile and the mutex meet.
std::optional<Reason> reasonForSystemError(int code)
{
    switch (DWORD(code)) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return Reason::Exists;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return Reason::Gone;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return Reason::Permission;
    case ERROR_WRITE_PROTECT:
        return Reason::ReadOnly;
    case ERROR_NOT_SAME_DEVICE:
        return Reason::OtherDevice;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return Reason::NameTooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return Reason::NameNotAllowed;
    case ERROR_CANT_RESOLVE_FILENAME:
        return Reason::LinkInTheWay;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
        return Reason::Busy;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Reason::NoSpace;
    case ERROR_TOO_MANY_LINKS:
        return Reason::TooManyLinks;
    case ERROR_DIR_NOT_EMPTY:
        return Reason::FolderNotEmpty;
    case ERROR_FILE_TOO_LARGE:
        return Reason::FileTooLarge;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
        return Reason::InputOutput;
    default:
        return std::nullopt;
    }
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/failure.h"

#include <qt_windows.h>

// Tags the number as a Windows error code, so the same int from errno, a socket or the shell is
// never read by this table.
SystemError SystemError::native(int number)
{
    return {Source::Windows, number};
}

// The codes MoveFileExW, CreateFileW, WriteFile and the mutex meet, on local
// disks, removable ones and network shares. Windows' own texts for them would
// reach the user in the system's language, and Wine's in English.
std::optional<Reason> reasonForNativeError(int number)
{
    // The ERROR_ constants are DWORDs, so the int is compared as unsigned; a negative number
    // becomes a large value that matches no case and falls to the default.
    switch (DWORD(number)) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return Reason::Exists;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    // An entry marked for deletion but still held open elsewhere is told to the user as already
    // gone.
    case ERROR_DELETE_PENDING:
        return Reason::Gone;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    // A share refusing access reads the same as a local refusal.
    case ERROR_NETWORK_ACCESS_DENIED:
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
    // ERROR_DIRECTORY, an invalid folder name, is read as a name this file system refuses.
    case ERROR_DIRECTORY:
        return Reason::NameNotAllowed;
    case ERROR_CANT_RESOLVE_FILENAME:
        return Reason::LinkInTheWay;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
    // A file mapped into memory by some process blocks a rename like a sharing violation, so it is
    // told as busy.
    case ERROR_USER_MAPPED_FILE:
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
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return Reason::InputOutput;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    // Running out of quota or system resources is told as too little memory, not as a full disk.
    case ERROR_NOT_ENOUGH_QUOTA:
        return Reason::NotEnoughMemory;
    // What a device path, or a file system without the call, answers.
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_PARAMETER:
        return Reason::NotSupported;
    case ERROR_TOO_MANY_OPEN_FILES:
        return Reason::TooManyOpenFiles;
    case ERROR_NOT_READY:
        return Reason::NotReady;
    case ERROR_INVALID_DRIVE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
        return Reason::DeviceMissing;
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_REM_NOT_LIST:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_NO_NET_OR_BAD_PATH:
        // Every way a share's server or path cannot be reached gives one sentence, whatever step
        // of the lookup failed.
        return Reason::NetworkPathUnreachable;
    case ERROR_NETWORK_BUSY:
    case ERROR_REQ_NOT_ACCEP:
        return Reason::NetworkBusy;
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NET_RESP:
    case ERROR_CONNECTION_ABORTED:
    case ERROR_NOT_CONNECTED:
        return Reason::NetworkFault;
    case ERROR_SEM_TIMEOUT:
        return Reason::NoAnswerInTime;
    // A code the table does not know gets no reason; Failure::ofSystem then tells the system's own
    // words for it.
    default:
        return std::nullopt;
    }
}

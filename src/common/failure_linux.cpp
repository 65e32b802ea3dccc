// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/failure.h"

#include <cerrno>

SystemError SystemError::native(int number)
{
    return {Source::Errno, number};
}

// The numbers a rename, a look at an entry, a lock and a written file meet,
// on local disks, removable ones and network shares.
std::optional<Reason> reasonForNativeError(int number)
{
    switch (number) {
    case EEXIST:
        return Reason::Exists;
    case ENOENT:
    case ESTALE: // a network share's entry that its server has let go
        return Reason::Gone;
    case EACCES:
    case EPERM:
        return Reason::Permission;
    case EROFS:
        return Reason::ReadOnly;
    case EXDEV:
        return Reason::OtherDevice;
    case ENAMETOOLONG:
        return Reason::NameTooLong;
    // Once the program's own checks have passed a name, EINVAL is the file
    // system refusing it (vfat, say) or the move.
    case EINVAL:
    case EILSEQ:
        return Reason::NameNotAllowed;
    case ELOOP:
        return Reason::LinkInTheWay;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return Reason::Busy;
    case ENOSPC:
    case EDQUOT:
        return Reason::NoSpace;
    case EMLINK:
        return Reason::TooManyLinks;
    case ENOTDIR:
        return Reason::NotAFolder;
    case EISDIR:
        return Reason::IsAFolder;
    case ENOTEMPTY:
        return Reason::FolderNotEmpty;
    case EFBIG:
        return Reason::FileTooLarge;
    case EIO:
        return Reason::InputOutput;
    case ENOMEM:
        return Reason::NotEnoughMemory;
    case EOPNOTSUPP:
    case ENOSYS:
        return Reason::NotSupported;
    case EMFILE:
    case ENFILE:
        return Reason::TooManyOpenFiles;
    case ENOMEDIUM:
        return Reason::NotReady;
    case ENXIO:
    case ENODEV:
        return Reason::DeviceMissing;
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return Reason::NetworkPathUnreachable;
    case ECOMM:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOTCONN:
    case EREMOTEIO:
        return Reason::NetworkFault;
    case ETIMEDOUT:
        return Reason::NoAnswerInTime;
    default:
        return std::nullopt;
    }
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/failure.h"

#include <cerrno>

// The numbers a rename, a look at an entry, a lock and a written file meet.
std::optional<Reason> reasonForSystemError(int code)
{
    switch (code) {
    case EEXIST:
        return Reason::Exists;
    case ENOENT:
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
    default:
        return std::nullopt;
    }
}

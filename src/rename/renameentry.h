// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Renaming one file or directory so that it never replaces an entry that
// already exists under the new path, atomically where the file system allows.
// The platform's steps answer 0 on success, else the platform's own error
// number (SystemError::native()); what the renamer answers is a Failure, its
// reason from the one reason table.

// Renames entries one after another, each so that it never replaces an entry
// that already exists under the new path. Where the platform lets it, it opens
// the directory of an entry once and does every step of a rename in it
// through that descriptor, so that a batch in one directory finds each entry
// without walking its whole path again, and no link put in place of the
// directory meanwhile is ever followed. A directory is found by its path when
// the batch comes to it, and before each row its name must still stand for the
// directory opened: where the name has come to stand for another directory
// (one a row moved there), the rows go on in that one, as its path names it;
// where it stands for a link the batch did not find there the first time, they
// fail. A directory moved away is never followed to where it went.
//
// Where the file system offers neither a rename that refuses to replace nor
// hard links (exFAT, FAT), the new name is reserved by an empty entry made
// there before the entry is renamed over it. So that a batch killed midway
// leaves no such reservation behind, each one stands in a journal from just
// before it is made until it is gone, and a renamer given the journal first
// removes every reservation of an earlier batch that is still provably its
// own and empty, leaving anything else alone.
class EntryRenamer {
public:
    // journal: where the reservations stand listed; none kept when empty.
    explicit EntryRenamer(const QString &journal = {});
    ~EntryRenamer();
    EntryRenamer(EntryRenamer &&) noexcept;
    EntryRenamer &operator=(EntryRenamer &&) noexcept;

    // The new path is the one a Try plan gave (renameplan.h). A new name that
    // differs from the old one only in letter case, on a file system that
    // takes both spellings for one name, is renamed through a temporary name.
    // Platform code.
    std::optional<Failure> rename(const QString &oldPath, const QString &newPath);

    // A long batch in one directory need not look before each row whether
    // the directory's name still stands for it: renameLookingLater() renames
    // as rename() does, but leaves that look, for a row in the directory at
    // hand, to confirm(), which makes it once for all rows renamed so since.
    // Where confirm() answers false, the caller takes each of those rows back
    // with takeBack(), the latest first, before it renames anything else; a
    // row then tried again finds the directory by its path, as rename() would
    // have. Platform code, as is takeBack().
    std::optional<Failure> renameLookingLater(const QString &oldPath, const QString &newPath);
    bool confirm();
    // The entry of a row renamed looking later goes back from newPath to
    // oldPath, in the directory it was renamed in.
    std::optional<Failure> takeBack(const QString &oldPath, const QString &newPath);

private:
    struct Folders;      // platform code, as is what uses it
    struct Reservations; // platform code: the journal, where there is one
    enum class Look : quint8 { EachRow, Later, Never };

    std::optional<Failure> rename(const QString &oldPath, const QString &newPath, Look look);

    std::unique_ptr<Folders> m_folders;
    std::unique_ptr<Reservations> m_reservations;
};

// The rename of one entry found by its whole path, with the case handling.
std::optional<Failure> renameByPath(const QString &oldPath, const QString &newPath);

// Where the old path's file name starts, split at the platform's separator,
// when the rename can go through the folder held for it: the old path names
// a folder and an entry in it, the new path lies in that folder, and neither
// holds a NUL. None when the rename goes by its whole paths (renameByPath).
std::optional<qsizetype> fileStartInHeldFolder(const QString &oldPath, const QString &newPath,
                                               QChar separator);

// One rename that refuses to replace, as the platform does it, without the
// case handling. Platform code.
int renameNoReplace(const QString &oldPath, const QString &newPath);

// Whether the error says that the new path is taken. Platform code.
bool isAlreadyExists(int error);

// Whether the directory holds the entry under its old spelling and nothing
// spelt exactly like the new name, byte for byte: then a taken new name is the
// entry itself on a file system that takes both spellings for one. Inode
// numbers cannot tell, FUSE gives each spelling its own. Both paths lie in
// one directory. Platform code.
bool holdsOnlyOldSpelling(const QString &oldPath, const QString &newPath);

// The case-only rename in two steps through a fresh name in the entry's
// directory, each step refusing to replace, moving back when the second step
// fails. Should even the way back fail, the reason names the temporary name
// the entry now has. The step is a parameter so the sequence can be tested on
// a file system that tells the two spellings apart.
using RenameStep = std::function<int(const QString &from, const QString &to)>;
std::optional<Failure> renameThroughTemporary(const QString &oldPath, const QString &newPath,
                                              const RenameStep &step);

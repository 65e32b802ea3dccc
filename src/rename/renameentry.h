#pragma once

#include <QString>

#include <functional>
#include <utility>

// Renaming one file or directory so that it never replaces an entry that
// already exists under the new path, atomically where the file system allows.
// Each step answers 0 on success, else the system's error number (errno, or
// the Windows error code); renameErrorText() says it in the system's words.

QString renameErrorText(int error);

// What became of one rename. A failed case-only rename can leave the entry
// under a temporary name in its directory, when even the way back failed.
struct RenameResult {
    int error = 0;
    QString temporaryPath; // where the entry now is; empty when it is not there

    // The system's words, and where the entry is when it is not at its old path.
    QString reason() const;
};

// A new path equal to the old one is nothing to do. A new name that differs
// from the old one only in letter case, on a file system that takes both
// spellings for one name, is renamed through a temporary name.
RenameResult renameEntry(const QString &oldPath, const QString &newPath);

// renameEntry() for one row after another: it keeps the directory of the last
// row open, so that a batch in one directory finds each entry without walking
// its whole path again. Each row's directory is looked up by its path when
// it differs from the last row's, so a row after one that moved its
// directory away fails as with renameEntry(). Platform code.
class DirectoryRenamer {
public:
    DirectoryRenamer() = default;
    ~DirectoryRenamer();
    DirectoryRenamer(DirectoryRenamer &&other) noexcept
        : m_directory(std::move(other.m_directory)), m_handle(std::exchange(other.m_handle, -1))
    {
    }
    DirectoryRenamer &operator=(DirectoryRenamer &&) = delete;

    // The entry's directory is oldPath up to fileStart; newPath lies in it.
    RenameResult rename(const QString &oldPath, qsizetype fileStart, const QString &newPath);

private:
    QString m_directory;   // of the last row, while m_handle is open
    qintptr m_handle = -1; // none
};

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
// fails. The step is a parameter so the sequence can be tested on a file
// system that tells the two spellings apart.
using RenameStep = std::function<int(const QString &from, const QString &to)>;
RenameResult renameThroughTemporary(const QString &oldPath, const QString &newPath,
                                    const RenameStep &step);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renameentry.h"

#include "common/pathbytes.h"
#include "common/systempath_win.h"
#include "rename/pathparts.h"

#include <QDir>
#include <QHash>
#include <QVarLengthArray>

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Both separators name folders on Windows.
bool isSeparator(QChar c)
{
    return ::isSeparator(c, u'\\');
}

qsizetype fileStartOf(QStringView path)
{
    return lastSeparator(path, u'\\') + 1;
}

// A handle closed with this object.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (isOpen())
            CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    Handle &operator=(Handle &&other) noexcept
    {
        std::swap(m_handle, other.m_handle);
        return *this;
    }

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }
    HANDLE *receive() { return &m_handle; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

int errorOf(NTSTATUS status)
{
    return int(RtlNtStatusToDosError(status));
}

// A folder is held without FILE_SHARE_DELETE: while the rename works in it,
// no other program can move it away or put something in its place.
constexpr ULONG folderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ULONG entrySharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens name inside the folder at, by the folder's handle, so that nothing is
// looked up by a whole path again. With FILE_OPEN_REPARSE_POINT a junction or
// symbolic link is opened itself, never followed.
int openAt(HANDLE at, QStringView name, ACCESS_MASK access, ULONG sharing, ULONG options,
           Handle &opened)
{
    UNICODE_STRING text;
    text.Buffer = const_cast<PWSTR>(reinterpret_cast<PCWSTR>(name.utf16()));
    text.Length = USHORT(name.size() * sizeof(WCHAR));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, at, nullptr);
    IO_STATUS_BLOCK status;
    opened = Handle();
    return errorOf(NtCreateFile(opened.receive(), access | SYNCHRONIZE, &attributes, &status,
                                nullptr, 0, sharing, FILE_OPEN,
                                options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0));
}

int openFolderAt(HANDLE at, QStringView name, bool followLink, Handle &opened)
{
    return openAt(at, name, FILE_READ_ATTRIBUTES, folderSharing,
                  FILE_DIRECTORY_FILE | (followLink ? 0 : FILE_OPEN_REPARSE_POINT), opened);
}

// A folder by its path as listed, through whatever links the user's path
// holds: where the batch starts from.
int openFolder(QStringView path, Handle &opened)
{
    opened =
        Handle(CreateFileW(systemPath(path.toString()).c_str(), FILE_READ_ATTRIBUTES, folderSharing,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return opened.isOpen() ? 0 : int(GetLastError());
}

// A junction, a symbolic link or a mount point: a name that stands for
// another place. Other reparse points (OneDrive's placeholders, deduplicated
// files) are the folder itself and stay usable.
bool isLink(HANDLE handle)
{
    FILE_ATTRIBUTE_TAG_INFO info;
    return GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info) &&
           (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           IsReparseTagNameSurrogate(info.ReparseTag);
}

// What a handle stands for, by volume and file number.
struct Identity {
    DWORD volume = 0;
    quint64 file = 0;
    bool link = false;

    friend bool operator==(const Identity &, const Identity &) = default;
};

std::optional<Identity> identityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return Identity{info.dwVolumeSerialNumber,
                    (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow, isLink(handle)};
}

bool isSameFile(const Identity &one, const Identity &other)
{
    return one.volume == other.volume && one.file == other.file;
}

// Whether name in the folder stands for the entry.
bool names(HANDLE folder, QStringView name, const Identity &entry)
{
    Handle found;
    if (openAt(folder, name, FILE_READ_ATTRIBUTES, entrySharing, FILE_OPEN_REPARSE_POINT, found) !=
        0)
        return false;
    const std::optional<Identity> identity = identityOf(found.get());
    return identity && isSameFile(*identity, entry);
}

// A failed call is not the last word (Wine, for one, reports a move it made
// as failed when it cannot find the new path afterwards): where the new name
// stands for the entry and the old one no longer does, it moved, and its row
// must say so.
bool moved(HANDLE entry, HANDLE from, QStringView oldName, HANDLE to, QStringView newName)
{
    const std::optional<Identity> identity = identityOf(entry);
    return identity && names(to, newName, *identity) && !names(from, oldName, *identity);
}

// The rename itself, by the entry's handle into the folder's handle; the
// system resolves nothing by path. Never replaces: ReplaceIfExists is FALSE.
// SetFileInformationByHandle hands the same record to this call; taken
// directly, the name is read as the system reads it, relative to the folder.
int renameByHandle(HANDLE entry, HANDLE folder, QStringView name)
{
    QVarLengthArray<char, 1024> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(WCHAR));
    std::memset(buffer.data(), 0, size_t(buffer.size()));
    auto *info = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = folder;
    info->FileNameLength = DWORD(name.size() * sizeof(WCHAR));
    std::memcpy(info->FileName, name.utf16(), size_t(info->FileNameLength));
    IO_STATUS_BLOCK status;
    const NTSTATUS result = NtSetInformationFile(entry, &status, info, ULONG(buffer.size()),
                                                 FILE_INFORMATION_CLASS(FileRenameInformation));
    return result == 0 ? 0 : errorOf(result);
}

// The number a link stands under, for renameNoReplace(); the reason names it.
constexpr int linkError = ERROR_CANT_RESOLVE_FILENAME;

Failure linkedFolder(QStringView folder)
{
    return Failure::because(Reason::LinkedFolder, folder.toString(),
                            SystemError::native(linkError));
}

std::optional<Failure> failureOf(int error)
{
    return error == 0 ? std::nullopt : std::optional(Failure::ofNative(error));
}

// Renames the entry oldName in the folder at to newName, which may lead into
// folders below it. Each of those is opened by the handle of the one before,
// without following a link, and checked by its handle not to be one; the
// rename goes into the last one by its handle. A link, wherever it stands
// and whenever it was put there, fails the row; no entry leaves its folder.
std::optional<Failure> renameIn(HANDLE at, QStringView oldName, QStringView newName)
{
    Handle entry;
    if (const int error = openAt(at, oldName, DELETE | FILE_READ_ATTRIBUTES, entrySharing,
                                 FILE_OPEN_REPARSE_POINT, entry))
        return failureOf(error);
    Handle folder;
    HANDLE directory = at;
    qsizetype partStart = 0;
    for (qsizetype i = 0; i < newName.size(); ++i) {
        if (!isSeparator(newName[i]))
            continue;
        const QStringView part = newName.sliced(partStart, i - partStart);
        if (part.isEmpty())
            return Failure::because(Reason::EmptyPart);
        if (part == u"." || part == u"..")
            return Failure::because(part.size() == 1 ? Reason::DotPart : Reason::LeavesFolder);
        Handle next;
        if (const int error = openFolderAt(directory, part, false, next))
            return failureOf(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
        if (isLink(next.get()))
            return linkedFolder(newName.first(i));
        folder = std::move(next);
        directory = folder.get();
        partStart = i + 1;
    }
    const QStringView name = newName.sliced(partStart);
    const int error = renameByHandle(entry.get(), directory, name);
    if (error == 0 || moved(entry.get(), at, oldName, directory, name))
        return std::nullopt;
    return Failure::ofNative(error);
}

// The number of a failure for the steps that speak numbers; a fault the
// program found itself is a name the system would not take either.
int codeOf(const std::optional<Failure> &failure)
{
    if (!failure)
        return 0;
    return failure->error.source == SystemError::Source::Windows ? failure->error.number
                                                                 : int(ERROR_INVALID_NAME);
}

bool isCaseOnly(QStringView oldName, QStringView newName)
{
    return oldName.compare(newName, Qt::CaseInsensitive) == 0;
}

} // namespace

int renameNoReplace(const QString &oldPath, const QString &newPath)
{
    if (PathBytes::namesNoEntry(oldPath) || PathBytes::namesNoEntry(newPath))
        return ERROR_INVALID_NAME;
    const qsizetype fileStart = fileStartOf(oldPath);
    const QStringView directory = QStringView(oldPath).first(fileStart);
    if (!newPath.startsWith(directory)) {
        // Not a rename inside the entry's folder: both paths as they are.
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the new name
        // is taken.
        if (MoveFileExW(systemPath(oldPath).c_str(), systemPath(newPath).c_str(), 0))
            return 0;
        return int(GetLastError());
    }
    Handle folder;
    if (const int error = openFolder(directory.isEmpty() ? u"." : directory, folder))
        return error;
    return codeOf(renameIn(folder.get(), QStringView(oldPath).sliced(fileStart),
                           QStringView(newPath).sliced(fileStart)));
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

// The folder of the rows at hand, held open for them. It is found by its
// listed path when the batch comes to it: the folder it lies in by that path,
// then the folder by its name there. Before each row the name must still
// stand for it; where it has come to stand for another folder (the batch moved
// one there, say), that one is taken as the path now names it, but a link is
// followed only where the batch found that very link the first time it came
// to the folder. A link put in the folder's place later could lead anywhere.
struct EntryRenamer::Folders {
    std::optional<Failure> enter(QStringView directory);

private:
    std::optional<Failure> findByName();
    bool stillNamed() const;

    QString path; // the folder at hand, as listed, ending in a separator
    Handle parent;
    int parentError = 0;
    QString name;   // the folder's name in its parent, empty for a root
    Identity named; // what that name stood for when it was opened
    Handle folder;
    // What each folder's name stood for the first time the batch came to it.
    QHash<QString, Identity> firstFound;

    friend class EntryRenamer;
};

std::optional<Failure> EntryRenamer::Folders::enter(QStringView directory)
{
    if (directory == path && folder.isOpen())
        return stillNamed() ? std::nullopt : findByName();
    path = directory.toString();
    parent = Handle();
    parentError = 0;
    name.clear();
    // A drive or a share lies in no folder, and no link takes its place.
    if (QDir(path).isRoot())
        return findByName();
    const QStringView inside = directory.chopped(1);
    const qsizetype nameStart = fileStartOf(inside);
    name = inside.sliced(nameStart).toString();
    parentError = openFolder(nameStart > 0 ? inside.first(nameStart) : u".", parent);
    return findByName();
}

std::optional<Failure> EntryRenamer::Folders::findByName()
{
    folder = Handle();
    if (name.isEmpty())
        return failureOf(openFolder(path, folder));
    if (parentError != 0)
        return Failure::ofNative(parentError);
    Handle now;
    if (const int error = openFolderAt(parent.get(), name, false, now))
        return Failure::ofNative(error);
    const std::optional<Identity> found = identityOf(now.get());
    if (!found)
        return Failure::ofNative(int(GetLastError()));
    auto first = firstFound.constFind(path);
    if (first == firstFound.cend())
        first = firstFound.insert(path, *found);
    named = *found;
    if (!found->link) {
        folder = std::move(now);
        return std::nullopt;
    }
    if (*first != *found)
        return linkedFolder(QStringView(path).chopped(1));
    // The user listed the entries through this very link.
    return failureOf(openFolderAt(parent.get(), name, true, folder));
}

bool EntryRenamer::Folders::stillNamed() const
{
    if (name.isEmpty())
        return true;
    Handle now;
    if (openFolderAt(parent.get(), name, false, now) != 0)
        return false;
    const std::optional<Identity> found = identityOf(now.get());
    return found && *found == named;
}

// Windows' rename never replaces by itself, so no names are reserved.
struct EntryRenamer::Reservations {};

EntryRenamer::EntryRenamer(const QString &) {}
EntryRenamer::~EntryRenamer() = default;
EntryRenamer::EntryRenamer(EntryRenamer &&) noexcept = default;
EntryRenamer &EntryRenamer::operator=(EntryRenamer &&) noexcept = default;

// Every step of the rename, the case-only way through a temporary name
// included, goes through the folder's handle: once the batch has found the
// folder, no path leads to it again.
std::optional<Failure> EntryRenamer::rename(const QString &oldPath, const QString &newPath)
{
    const std::optional<qsizetype> inFolder = fileStartInHeldFolder(oldPath, newPath, u'\\');
    if (!inFolder)
        return renameByPath(oldPath, newPath);
    const qsizetype fileStart = *inFolder;
    const QStringView directory = QStringView(oldPath).first(fileStart);
    if (!m_folders)
        m_folders = std::make_unique<Folders>();
    if (std::optional<Failure> failure = m_folders->enter(directory))
        return failure;
    const HANDLE folder = m_folders->folder.get();
    const QStringView oldName = QStringView(oldPath).sliced(fileStart);
    const QStringView newName = QStringView(newPath).sliced(fileStart);
    std::optional<Failure> failure = renameIn(folder, oldName, newName);
    // A file system that takes both spellings for one finds the entry itself
    // under the new name.
    if (!failure || !isAlreadyExists(codeOf(failure)) || !isCaseOnly(oldName, newName) ||
        !holdsOnlyOldSpelling(oldPath, newPath))
        return failure;
    return renameThroughTemporary(
        oldPath, newPath, [&](const QString &stepFrom, const QString &stepTo) {
            return codeOf(renameIn(folder, QStringView(stepFrom).sliced(fileStart),
                                   QStringView(stepTo).sliced(fileStart)));
        });
}

// The folder's handle is held without FILE_SHARE_DELETE, so nobody can move
// it away while the batch works in it: each row is checked as it goes, and
// there is never a row to take back.
std::optional<Failure> EntryRenamer::renameLookingLater(const QString &oldPath,
                                                        const QString &newPath)
{
    return rename(oldPath, newPath);
}

bool EntryRenamer::confirm()
{
    return true;
}

std::optional<Failure> EntryRenamer::takeBack(const QString &oldPath, const QString &newPath)
{
    return rename(newPath, oldPath);
}

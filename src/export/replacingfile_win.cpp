// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/replacingfile.h"

#include "common/systempath_win.h"

#include <qt_windows.h>

struct ReplacingFile::OpenFile {
    HANDLE handle;
};

namespace {

constexpr int Attempts = 100; // at names taken by chance

} // namespace

ReplacingFile::ReplacingFile(const QString &path) : m_path(path) {}

ReplacingFile::~ReplacingFile()
{
    discard();
}

// The handle is closed before the name is deleted; clearing m_temporaryPath makes a second call,
// as from the destructor after failAndDiscard, do nothing.
void ReplacingFile::discard()
{
    if (m_file)
        CloseHandle(m_file->handle);
    m_file.reset();
    if (!m_temporaryPath.isEmpty())
        DeleteFileW(systemPath(m_temporaryPath).c_str());
    m_temporaryPath.clear();
}

std::optional<Failure> ReplacingFile::open()
{
    // A name already taken only draws a new one; any other error ends open() at once, and after
    // 100 taken names the file-exists error is returned.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QString name = temporaryName();
        // Shared with nobody: no other program reads a half-written list.
        const HANDLE file = CreateFileW(systemPath(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_file.reset(new OpenFile{file});
            // Set only once the file is created, so discard never deletes a file of that name made
            // by someone else.
            m_temporaryPath = name;
            return std::nullopt;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return Failure::ofNative(int(error));
    }
    return Failure::ofNative(ERROR_FILE_EXISTS);
}

std::optional<Failure> ReplacingFile::write(const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        // WriteFile takes a DWORD count, so a larger buffer, say 3 GiB, goes in pieces of at most
        // 1 GiB; fewer bytes written than asked simply continue from there.
        const DWORD piece = DWORD(qMin<qsizetype>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(m_file->handle, bytes.constData() + done, piece, &written, nullptr))
            return Failure::ofNative(int(GetLastError()));
        done += written;
    }
    return std::nullopt;
}

std::optional<Failure> ReplacingFile::commit()
{
    if (!FlushFileBuffers(m_file->handle))
        return failAndDiscard(int(GetLastError()));
    const BOOL closed = CloseHandle(m_file->handle);
    // Reset even when closing fails, so discard does not close the same handle again.
    m_file.reset();
    if (!closed)
        return failAndDiscard(int(GetLastError()));
    // MoveFileExW replaces a link named like the file, not its target; write
    // through, so the new name is on the disk when this returns.
    if (!MoveFileExW(systemPath(m_temporaryPath).c_str(), systemPath(m_path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return failAndDiscard(int(GetLastError()));
    // Cleared so the destructor's discard leaves the file now under the final name alone.
    m_temporaryPath.clear();
    return std::nullopt;
}

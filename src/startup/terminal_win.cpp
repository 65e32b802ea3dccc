// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/terminal.h"

#include <QString>

#include <io.h>
#include <windows.h>

// A program for the desktop gets no console of its own: its answers go to the
// console it was started from, unless its output goes into a file or a pipe.
void reachTerminal()
{
    const DWORD output = ::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE));
    if (output != FILE_TYPE_UNKNOWN || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

// Bytes written to a console are read in its code page (850 in a German
// one), which differs from the system's ANSI code page (1252) that
// toLocal8Bit() writes; the characters themselves need no code page.
void writeText(std::FILE *stream, const QString &text)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        DWORD written = 0;
        ::WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()),
                        &written, nullptr);
        return;
    }
    std::fputs(text.toUtf8().constData(), stream);
}

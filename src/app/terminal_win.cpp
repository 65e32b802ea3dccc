#include "app/terminal.h"

#include <cstdio>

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

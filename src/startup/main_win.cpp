// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/startup.h"

#include <windows.h>

// How a start goes: startup.h.
int main(int argc, char *argv[])
{
    // A DLL loaded by its name alone would be looked for in the working
    // folder too, where anyone may have left one. Before Qt loads its plugins
    // and the system DLLs they ask for, the search is kept to the program's
    // folder and the system's.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    return startWithQt(argc, argv);
}

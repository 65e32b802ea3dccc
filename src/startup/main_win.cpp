// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/dllsearch_win.h"
#include "startup/startup.h"

// How a start goes: startup.h.
int main(int argc, char *argv[])
{
    keepDllSearchToTrustedFolders();
    return startWithQt(argc, argv);
}

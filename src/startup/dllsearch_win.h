// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A DLL loaded by its name alone would be looked for in the working folder
// too, where anyone may have left one, and on PATH. From here on the search is
// kept to the program's folder and the system's. Called first thing in
// main(), before Qt loads its plugins and the system DLLs they ask for; the
// DLLs of the program file's import table are loaded before main() from its
// own folder first.
void keepDllSearchToTrustedFolders();

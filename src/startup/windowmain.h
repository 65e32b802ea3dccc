// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The whole program, window and all, from the command line main() was given.
// On Windows it is main() itself. On Linux the program file, without Qt,
// hands plain files to a running Taufwerk itself, and for anything else
// loads the window's library, which holds this.
int windowMain(int argc, char **argv);

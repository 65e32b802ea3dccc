// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The whole program, window and all, from the command line main() was given.
// On Windows it is main() itself. On Linux the program file holds only what a
// start needs to hand its files over, and loads the window's library, which
// holds this, when a start has to show the window.
int windowMain(int argc, char **argv);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Makes standard output and standard error reach the terminal the program
// was started from, before the command line is answered there.
void reachTerminal();

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Makes standard output and standard error reach the terminal the program
// was started from, before the command line is answered there.
void reachTerminal();

class QString;

// One line on standard error, behind the program's name: what a script or a
// terminal learns of a start that did not do what it was asked.
void tellOnStandardError(const QString &text);

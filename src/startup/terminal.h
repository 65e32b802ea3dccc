// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>

class QString;

// Makes standard output and standard error reach the terminal the program
// was started from, before the command line is answered there.
void reachTerminal();

// Writes the text to standard output or standard error so that it reads
// right where it goes. Linux: in the locale's encoding. Windows: a console
// is given the characters themselves (UTF-16), whatever its code page; a file
// or a pipe gets UTF-8, which holds every character a path may have.
void writeText(std::FILE *stream, const QString &text);

// One line on standard error, behind the program's name: what a script or a
// terminal learns of a start that did not do what it was asked.
void tellOnStandardError(const QString &text);

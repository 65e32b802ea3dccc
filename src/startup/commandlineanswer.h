// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

struct CommandLine;

// Answers a command line that asks for no window: the usage or the version on
// standard output (exit code 0), or an unknown option in one line on standard
// error (exit code 2).
int answerCommandLine(const CommandLine &commandLine);

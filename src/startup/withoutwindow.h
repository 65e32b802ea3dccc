// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "startup/singleinstance.h"

#include <QByteArray>

#include <memory>
#include <optional>

class StartArguments;
struct CommandLine;

// What a start does before anything of a window is loaded: it answers a
// request for help or the version, and a start whose command line holds no
// option, while another Taufwerk runs, hands its files to that one. No
// display is opened, no platform plugin or style loaded, no argument read as
// text: "taufwerk *.jpg" split by xargs, or a file manager's long selection,
// costs little more than starting a process per part. Qt's options start with
// "-" as Taufwerk's do; where there is none, Qt would take nothing out of the
// command line anyway.
//
// Answers the start's exit code once it is done, having said on standard
// error what went wrong, if anything; nothing when this start is to show the
// window, and then instance holds the lock it took, if it took one: also when
// the running Taufwerk's window had closed as the files came.
std::optional<int> startWithoutWindow(int argc, char **argv, const StartArguments &arguments,
                                      const QByteArray &activationToken,
                                      std::unique_ptr<SingleInstance> &instance);

// Answers a command line that asks for no window: the usage or the version on
// standard output (exit code 0), or an unknown option in one line on standard
// error (exit code 2).
int answerCommandLine(const CommandLine &commandLine);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// A start with files alone, while Taufwerk runs, hands them over before it has
// loaded Qt: a long command line split over several starts takes each of them
// a fraction of the time. Answers the exit code once it has connected to the
// running Taufwerk: 0 when it took the files, 1 (said on standard error) when
// it did not. Nothing when the start needs Qt: an option, a path to read as
// text, a runtime folder that is not as Qt would take it, no running
// Taufwerk, one that is not listening yet, which Qt's way waits for, or one
// whose window has closed, which Qt's way takes over from. Linux only.
std::optional<int> handOverWithoutQt(int argc, char **argv);

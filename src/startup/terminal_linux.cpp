// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/terminal.h"

// A program started from a terminal writes to it already.
void reachTerminal() {}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/windowmain.h"

#include <QtGlobal>

// What the program loads this library for: the program with its window.
extern "C" Q_DECL_EXPORT int taufwerkWindowMain(int argc, char **argv)
{
    return windowMain(argc, argv);
}

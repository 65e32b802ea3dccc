// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/startup.h"

#include <QtGlobal>

// What the program file loads this library for: the whole program, Qt and
// the window, for any start but one that hands plain files over.
extern "C" Q_DECL_EXPORT int taufwerkWindowMain(int argc, char **argv)
{
    return startWithQt(argc, argv);
}

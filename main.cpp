// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/windowmain.h"

int main(int argc, char *argv[])
{
    return windowMain(argc, argv);
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a start goes. Each step either ends the start or leaves it to the next;
// the files under src/ say which library holds them: launch/ needs no Qt,
// common/, intake/ and startup/ need Qt's core alone, startup/window/ and the
// rest the window.
//
// 0. The program file. Windows: main_win.cpp, which first keeps the DLLs it
//    loads out of the working folder (dllsearch_win.cpp). Linux:
//    main_linux.cpp, built without Qt, whose libraries are found only beside
//    it (its RUNPATH).
// 1. Options. A command line with an option, or a path that is to be read as
//    text, goes the Qt way. --help and --version are answered before a
//    display is opened (commandlineanswer.cpp; the command line is read in
//    intake/commandline.cpp, and with Qt's options taken out once the
//    QApplication has them).
// 2. The lock. One Taufwerk per user session: a flock in the runtime folder
//    (launch/instancelock_linux.cpp) or the session's mutex
//    (singleinstance_win.cpp), both behind singleinstance.h. A start that
//    takes it shows the window; one that finds it held hands its files to
//    the Taufwerk that holds it. Where to meet and how long to wait stand
//    once, beside the message's layout: launch/handoverformat.h.
// 3. Hand-over without Qt (Linux): plain paths alone go to the running
//    window straight from the program file (launch/handoverwithoutqt_linux.cpp)
//    through the one hand-over client (launch/handoverclient.cpp) over the
//    Unix socket (launch/handoversocket_linux.cpp). Any other start loads the
//    window's library (windowlibrary_linux.cpp), which holds all the rest.
// 4. Hand-over with Qt (startWithQt, window/startwithqt.cpp): the same
//    client, connected the platform's way (handoverline_*.cpp), through
//    handoverwithqt.cpp, which also waits for a window that is not listening
//    yet and takes over from one whose window has closed. Without options it
//    runs on Qt's core alone, before any display; with options once the
//    QApplication has taken Qt's.
// 5. The window (window/windowstart.cpp): the main window with the files, and
//    its end of the hand-over: a server on a thread of its own
//    (handoverserver.cpp, reading handovermessage.cpp) that passes what later
//    starts hand over to the window (window/filehandover.cpp), bringing it
//    forward with their activation token (window/activationtoken_*.cpp).

// Steps 1 to 5, for every start that did not end in step 3: with Qt, the
// window's library and all. main() itself on Windows.
int startWithQt(int argc, char **argv);

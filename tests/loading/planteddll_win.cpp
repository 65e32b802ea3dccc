// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A DLL as someone might leave it in a folder from which Taufwerk is started,
// under a name the program asks for: loading it is the fault. It does
// nothing; that it was loaded at all is what the test looks at.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

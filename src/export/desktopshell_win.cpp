// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/desktopshell.h"

#include <QWidget>

#include <qt_windows.h>
#include <shellapi.h>

// The shell finds the application and reports its own codes.
std::optional<Failure> SystemDesktopShell::open(const QString &path)
{
    const auto window = m_owner ? reinterpret_cast<HWND>(m_owner->window()->winId()) : nullptr;
    const HINSTANCE result = ShellExecuteW(window, L"open", reinterpret_cast<LPCWSTR>(path.utf16()),
                                           L"", L"", SW_SHOWNORMAL);
    return failureOfShellCode(reinterpret_cast<INT_PTR>(result));
}

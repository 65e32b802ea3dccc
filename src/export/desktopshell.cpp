// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/desktopshell.h"

using namespace Qt::StringLiterals;

// The three failures are told in the shell's own messages; any other one
// passes silently and needs no words.
std::optional<Failure> failureOfShellCode(qint64 code)
{
    if (code > 32)
        return std::nullopt;
    switch (code) {
    case DesktopShell::FileNotFound:
        return Failure{int(code),
                       u"Diese Datei kann nicht gefunden werden.\nWahrscheinlich handelt "
                       "es sich dabei um eine von einem anderen Benutzer lokal "
                       "gespeicherte Datei."_s};
    case DesktopShell::PathNotFound:
        return Failure{int(code), u"Der angegebene Pfad wurde nicht gefunden"_s};
    case DesktopShell::NoAssociation:
        return Failure{int(code), u"Diese Datei kann nicht geöffnet werden, da sie mit keinem "
                                  "Programm verknüpft ist."_s};
    default:
        return Failure{int(code), QString()};
    }
}

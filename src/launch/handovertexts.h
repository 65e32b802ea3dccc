// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a start says when the running Taufwerk did not take its files, in
// UTF-8: the program file says it before it has Qt, the Qt client after.
namespace HandOverTexts {

inline constexpr char notHandedOver[] =
    "Die Dateien ließen sich nicht an das laufende Taufwerk übergeben. ";
inline constexpr char notTaken[] = "Das laufende Taufwerk hat die Dateien nicht angenommen.";
inline constexpr char stillClosing[] = "Das Fenster des laufenden Taufwerks ist geschlossen, "
                                       "aber das Programm endet nicht.";

} // namespace HandOverTexts

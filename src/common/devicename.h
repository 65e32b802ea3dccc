// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

// Whether Windows opens a device instead of a file under this name, whatever
// the case: CON, PRN, AUX, NUL, COM1-9, LPT1-9. The stem is the name up to
// its first ".", blanks trimmed: "con.txt" and "NUL .txt" are devices too.
bool isDeviceName(QStringView stem);

// The stem of a file name as Windows reads it for a device name.
QStringView deviceStem(QStringView fileName);

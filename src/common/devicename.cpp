// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/devicename.h"

#include <array>

bool isDeviceName(QStringView stem)
{
    static constexpr std::array<QStringView, 4> plain = {u"CON", u"PRN", u"AUX", u"NUL"};
    for (QStringView name : plain) {
        if (stem.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    const bool numbered = stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9';
    return numbered && (stem.first(3).compare(u"COM", Qt::CaseInsensitive) == 0 ||
                        stem.first(3).compare(u"LPT", Qt::CaseInsensitive) == 0);
}

// Blanks before the extension do not hide a device: "NUL .txt" is NUL.
QStringView deviceStem(QStringView fileName)
{
    const qsizetype dot = fileName.indexOf(u'.');
    return fileName.first(dot < 0 ? fileName.size() : dot).trimmed();
}

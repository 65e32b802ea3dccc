// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/mountfield.h"

namespace {

// The first digit is held to '3' through highest, so three digits never go past \377 and always
// fit in one byte.
bool isOctal(char digit, char highest = '7')
{
    return digit >= '0' && digit <= highest;
}

} // namespace

QByteArray unescapedMountField(QByteArrayView field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three octal digits up to \377: one byte.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1], '3') &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            // For \040 this gives 0<<6 | 4<<3 | 0 = 32, a blank.
            bytes +=
                char((field[i + 1] - '0') << 6 | (field[i + 2] - '0') << 3 | (field[i + 3] - '0'));
            // Together with the loop's own step, this moves past the backslash and all three
            // digits.
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    return bytes;
}

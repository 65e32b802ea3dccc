// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/singlelinevalidator.h"

#include <algorithm>

namespace {

// The characters that always end a line: CR, LF, the vertical tab, the form
// feed, the next-line control and Unicode's line and paragraph separators.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator:
        return true;
    default:
        return false;
    }
}

} // namespace

QValidator::State SingleLineValidator::validate(QString &input, int &position) const
{
    const auto cursor = input.cbegin() + std::clamp<qsizetype>(position, 0, input.size());
    position -= int(std::count_if(input.cbegin(), cursor, isLineBreak));
    input.removeIf(isLineBreak);
    return Acceptable;
}

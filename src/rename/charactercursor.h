// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>
#include <QTextBoundaryFinder>

#include <optional>

// Steps through a name one character at a time, a character being what a
// person sees as one (a grapheme cluster): an accented letter written as two
// code points, an emoji or a flag is one step, never half of one. A lone
// surrogate (a byte of a name that is not UTF-8) is one step of its own.
class CharacterCursor {
public:
    explicit CharacterCursor(QStringView text);
    CharacterCursor(const CharacterCursor &) = delete;
    CharacterCursor &operator=(const CharacterCursor &) = delete;

    // The next character, empty once the text is used up.
    QStringView next();
    // Everything from the current position to the end.
    QStringView rest() const { return m_text.mid(m_position); }

    // Whether every code unit of text is a character of its own, so that
    // stepping needs no boundary search.
    static bool isSimple(QStringView text);

private:
    qsizetype nextBoundary();

    QStringView m_text;
    qsizetype m_position = 0;
    bool m_simple;
    std::optional<QTextBoundaryFinder> m_finder;
    // The finder's working memory for names of ordinary length, so that
    // stepping through a row allocates nothing.
    unsigned char m_buffer[512];
};

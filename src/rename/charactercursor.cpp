// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/charactercursor.h"

#include "common/pathbytes.h"

#include <algorithm>

CharacterCursor::CharacterCursor(QStringView text) : m_text(text), m_simple(isSimple(text)) {}

// Below U+0300 there are no combining marks, joiners, surrogates or other
// extending code points; only CR LF would join two code units into one
// character.
bool CharacterCursor::isSimple(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x300 && c != u'\r'; });
}

QStringView CharacterCursor::next()
{
    if (m_position >= m_text.size())
        return {};
    const qsizetype start = m_position;
    m_position = nextBoundary();
    return m_text.sliced(start, m_position - start);
}

qsizetype CharacterCursor::nextBoundary()
{
    if (m_simple)
        return m_position + 1;
    if (!m_finder)
        m_finder.emplace(QTextBoundaryFinder::Grapheme, m_text, m_buffer,
                         qsizetype(sizeof m_buffer));
    // A byte of a name that is not UTF-8 is held as a lone surrogate: a
    // character of its own, as any lone surrogate is. Qt would join a
    // combining mark that follows to it.
    if (PathBytes::isLoneSurrogate(m_text, m_position))
        return m_position + 1;
    m_finder->setPosition(m_position);
    qsizetype boundary = m_finder->toNextBoundary();
    // Qt 6.4 finds boundaries inside surrogate pairs where Indic text follows
    // ("\U0001F600\u0928" at the start of a name); a character never ends there.
    while (boundary > 0 && boundary < m_text.size() && m_text[boundary - 1].isHighSurrogate() &&
           m_text[boundary].isLowSurrogate())
        boundary = m_finder->toNextBoundary();
    for (qsizetype i = m_position + 1; i < boundary; ++i) {
        if (PathBytes::isLoneSurrogate(m_text, i))
            return i;
    }
    return boundary;
}

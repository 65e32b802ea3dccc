// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// What one run of the mask carries from counter to counter and from row to
// row: the digit count and the start number last set by a counter.
struct MaskState {
    qsizetype digitCount = 0;
    qint64 startNumber = 0;
};

// A rename mask, compiled once per run so that each row is one cheap walk.
//
// "?" copies the next character of the base name, "!" skips it, "*" copies
// the rest from there without moving on. "/a#D/e" writes the row index padded
// to D digits, "/a+N/e" writes N plus the row index padded to the length of N,
// and a malformed counter writes "-error-". Any other character is copied,
// except one right after a "/", which is dropped. Characters are grapheme
// clusters, in the mask as in the name.
class RenameMask {
public:
    explicit RenameMask(QStringView mask);

    // A mask that ends inside an open counter (while "/a#3" is being typed)
    // leaves every row as it was.
    bool endsInsideCounter() const { return m_endsInsideCounter; }

    // The state a row leaves behind when it began with start. It depends on
    // the mask alone, and applying it twice gives what once does: within one
    // run, every row after the first begins with the same state.
    MaskState stateAfterRow(MaskState start) const;

    // The most code units the mask's result can have for a base name of the
    // given length: write() relies on it.
    qsizetype resultBound(qsizetype baseNameLength, MaskState start) const;
    // Writes the mask's result for one base name at out, which has room for
    // resultBound() code units, and answers where the result ends. A long
    // list then pays for no growing string at each step of each row.
    char16_t *write(QStringView baseName, qsizetype row, MaskState start, char16_t *out) const;

private:
    // Marks a value that a step takes from the state its row began with,
    // because no counter before it in the mask has set it.
    static constexpr qint64 FromRowStart = -1;

    struct Step {
        enum Kind : quint8 { Text, NextCharacter, SkipCharacter, Rest, Number };
        Kind kind;
        qsizetype from = 0;                  // Text: where its characters begin in m_text
        qsizetype length = 0;                // Text: how many code units
        qsizetype digitCount = FromRowStart; // Number: padding
        qint64 startNumber = 0;              // Number: added to the row index
    };
    class Compiler;

    static char16_t *writeNumber(char16_t *out, quint64 value, qsizetype digitCount);

    QList<Step> m_steps;
    QString m_text; // the literal texts of all steps, one after another
    bool m_endsInsideCounter = false;
    // What the mask's last counters set, FromRowStart when none sets it.
    qsizetype m_lastDigitCount = FromRowStart;
    qint64 m_lastStartNumber = FromRowStart;
    qsizetype m_copies = 0; // "*" steps, plus one when there are "?" steps
    qsizetype m_numbers = 0;
    qsizetype m_widestDigitCount = 0;
};

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renamemask.h"

#include "rename/charactercursor.h"

#include <algorithm>
#include <limits>

namespace {

QList<QStringView> characters(QStringView text)
{
    QList<QStringView> result;
    CharacterCursor cursor(text);
    for (QStringView c = cursor.next(); !c.isEmpty(); c = cursor.next())
        result.append(c);
    return result;
}

int digitValue(QStringView c)
{
    return c.size() == 1 && c[0] >= u'0' && c[0] <= u'9' ? c[0].unicode() - u'0' : -1;
}

} // namespace

// Walks the mask once as every row would, and records what a row has to do:
// everything but the base name's characters and the row index is known here.
class RenameMask::Compiler {
public:
    explicit Compiler(RenameMask &mask) : m(mask) {}

    void step(QStringView c, QStringView n);
    void finish();

private:
    enum class Pending { None, ZeroBased, StartNumber, Malformed };

    void openCounterCharacter(QStringView c);
    void startNumberCharacter(QStringView c);
    void closeCounter();
    void plainCharacter(QStringView c);
    void addText(QStringView text);
    void addStep(Step step);

    RenameMask &m;
    Pending m_pending = Pending::None;
    bool m_inCounter = false;
    QStringView m_previous;
    // What the mask has set so far in its row; FromRowStart until it sets it.
    qsizetype m_digitCount = FromRowStart;
    qint64 m_startNumber = FromRowStart;

    // The open counter: its first three characters, and of the rest (N)
    // what the "/a+" counter needs.
    QString m_counterHead;
    qsizetype m_counterLength = 0;
    bool m_nHasNonDigit = false;
    bool m_malformed = false;
    qsizetype m_nLength = 0;
    qint64 m_nValue = 0;
};

void RenameMask::Compiler::step(QStringView c, QStringView n)
{
    const bool slash = c == u"/";
    if (slash && n == u"a")
        m_inCounter = true;
    if (slash && n == u"e") {
        m_inCounter = false;
        m_counterHead.clear();
        m_counterLength = 0;
    }
    if (m_inCounter)
        openCounterCharacter(c);
    else if (m_pending != Pending::None)
        closeCounter();
    else
        plainCharacter(c);
    m_previous = c;
}

void RenameMask::Compiler::openCounterCharacter(QStringView c)
{
    if (m_counterLength++ == 0) {
        m_nHasNonDigit = m_malformed = false;
        m_nLength = 0;
        m_nValue = 0;
    }
    if (m_counterLength <= 3) {
        m_counterHead += c;
        if (m_counterLength < 3) {
            m_pending = Pending::Malformed;
            return;
        }
    }
    if (m_counterHead == u"/a#") {
        if (const int digit = digitValue(c); digit >= 1)
            m_digitCount = digit;
        m_pending = Pending::ZeroBased;
    } else if (m_counterHead == u"/a+") {
        if (m_counterLength > 3)
            startNumberCharacter(c);
        m_pending = m_malformed ? Pending::Malformed : Pending::StartNumber;
    } else {
        m_pending = Pending::Malformed;
    }
}

// N runs from after "/a+" to its last digit. It must consist of decimal
// digits alone and fit into 64 bits; otherwise the counter is malformed for
// good, whatever follows.
void RenameMask::Compiler::startNumberCharacter(QStringView c)
{
    const int digit = digitValue(c);
    if (digit < 0) {
        m_nHasNonDigit = true;
        return;
    }
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    if (m_nHasNonDigit || m_nValue > (largest - digit) / 10)
        m_malformed = true;
    if (m_malformed)
        return;
    m_nValue = m_nValue * 10 + digit;
    m_digitCount = ++m_nLength;
    m_startNumber = m_nValue;
}

void RenameMask::Compiler::closeCounter()
{
    switch (m_pending) {
    case Pending::ZeroBased:
        addStep({Step::Number, 0, 0, m_digitCount, 0});
        break;
    case Pending::StartNumber:
        addStep({Step::Number, 0, 0, m_digitCount, m_startNumber});
        break;
    case Pending::Malformed:
        addText(u"-error-");
        break;
    case Pending::None:
        break;
    }
    m_pending = Pending::None;
}

void RenameMask::Compiler::plainCharacter(QStringView c)
{
    if (c == u"?")
        addStep({Step::NextCharacter});
    else if (c == u"!")
        addStep({Step::SkipCharacter});
    else if (c == u"*")
        addStep({Step::Rest});
    else if (m_previous != u"/")
        addText(c);
}

void RenameMask::Compiler::addText(QStringView text)
{
    if (m.m_steps.isEmpty() || m.m_steps.last().kind != Step::Text)
        m.m_steps.append({Step::Text, m.m_text.size()});
    m.m_steps.last().length += text.size();
    m.m_text += text;
}

void RenameMask::Compiler::addStep(Step step)
{
    m.m_steps.append(step);
}

void RenameMask::Compiler::finish()
{
    m.m_endsInsideCounter = m_inCounter;
    m.m_lastDigitCount = m_digitCount;
    m.m_lastStartNumber = m_startNumber;
    bool copiesNext = false;
    for (const Step &step : std::as_const(m.m_steps)) {
        copiesNext |= step.kind == Step::NextCharacter;
        m.m_copies += step.kind == Step::Rest;
        if (step.kind == Step::Number) {
            ++m.m_numbers;
            m.m_widestDigitCount = std::max(m.m_widestDigitCount, step.digitCount);
        }
    }
    // All "?" together copy no more than the base name once.
    m.m_copies += copiesNext;
}

RenameMask::RenameMask(QStringView mask)
{
    Compiler compiler(*this);
    const QList<QStringView> chars = characters(mask);
    for (qsizetype i = 0; i < chars.size(); ++i)
        compiler.step(chars[i], i + 1 < chars.size() ? chars[i + 1] : QStringView());
    compiler.finish();
}

MaskState RenameMask::stateAfterRow(MaskState start) const
{
    return {m_lastDigitCount != FromRowStart ? m_lastDigitCount : start.digitCount,
            m_lastStartNumber != FromRowStart ? m_lastStartNumber : start.startNumber};
}

qsizetype RenameMask::resultBound(qsizetype baseNameLength, MaskState start) const
{
    constexpr qsizetype longestNumber = std::numeric_limits<quint64>::digits10 + 1;
    const qsizetype widest = std::max({longestNumber, m_widestDigitCount, start.digitCount});
    return m_text.size() + m_copies * baseNameLength + m_numbers * widest;
}

char16_t *RenameMask::write(QStringView baseName, qsizetype row, MaskState start,
                            char16_t *out) const
{
    const auto put = [&out](QStringView text) {
        out = std::copy(text.utf16(), text.utf16() + text.size(), out);
    };
    // A mask that copies nothing of the name need not look at its characters.
    CharacterCursor source(m_copies > 0 ? baseName : QStringView());
    for (const Step &step : m_steps) {
        switch (step.kind) {
        case Step::Text:
            put(QStringView(m_text).sliced(step.from, step.length));
            break;
        case Step::NextCharacter:
            put(source.next());
            break;
        case Step::SkipCharacter:
            source.next();
            break;
        case Step::Rest:
            put(source.rest());
            break;
        case Step::Number: {
            const qint64 startNumber =
                step.startNumber != FromRowStart ? step.startNumber : start.startNumber;
            // Start number and row index are never negative, so their sum
            // fits into 64 bits without sign.
            out = writeNumber(out, quint64(startNumber) + quint64(row),
                              step.digitCount != FromRowStart ? step.digitCount : start.digitCount);
            break;
        }
        }
    }
    return out;
}

// Decimal, left-padded with "0" to digitCount digits and never cut.
char16_t *RenameMask::writeNumber(char16_t *out, quint64 value, qsizetype digitCount)
{
    char16_t digits[std::numeric_limits<quint64>::digits10 + 1];
    char16_t *first = std::end(digits);
    do {
        *--first = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    out = std::fill_n(out, std::max<qsizetype>(digitCount - (std::end(digits) - first), 0), u'0');
    return std::copy(first, std::end(digits), out);
}

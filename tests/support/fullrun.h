// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace FullRunDetail {

// True when the unit at i is a surrogate with no partner beside it; i must index into text.
inline bool isLoneSurrogate(const QString &text, qsizetype i)
{
    const bool paired =
        (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ||
        (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
    return text[i].isSurrogate() && !paired;
}

// Grapheme clusters, never half of a surrogate pair: Qt 6.4 puts boundaries
// inside pairs where Indic text follows, and those are passed over. A lone
// surrogate (a byte of a name that is not UTF-8) stands alone.
inline QStringList characters(const QString &text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end; (end = finder.toNextBoundary()) > 0;) {
        // A boundary inside a surrogate pair is passed over without moving start, so the pair
        // stays in one cluster.
        if (end < text.size() && QChar::isLowSurrogate(text[end].unicode()) &&
            QChar::isHighSurrogate(text[end - 1].unicode()))
            continue;
        qsizetype from = start;
        // Each lone surrogate is cut out as its own one-unit entry between the text around it:
        // "a", U+DC80, "b" in one cluster give three entries.
        for (qsizetype i = start; i < end; ++i) {
            if (!isLoneSurrogate(text, i))
                continue;
            if (i > from)
                result.append(text.mid(from, i - from));
            result.append(text.mid(i, 1));
            from = i + 1;
        }
        if (end > from)
            result.append(text.mid(from, end - from));
        start = end;
    }
    return result;
}

inline bool isDigit(const QString &c)
{
    return c.size() == 1 && c[0] >= u'0' && c[0] <= u'9';
}

} // namespace FullRunDetail

// The mask walk written out step by step, every row of a run in turn with
// the run state carried along: what the compiled mask and the lazy preview
// must match, in the tests and in the fuzzer.
class FullRun {
public:
    FullRun(const QString &mask, const QString &box, QChar separator)
        : m_mask(FullRunDetail::characters(mask)), m_box(box), m_separator(separator)
    {
    }

    // Every row's new name, or nothing when the run leaves the rows alone.
    std::optional<QStringList> names(const QStringList &paths)
    {
        QStringList result;
        // Rows go in order because width and start number carry over between rows; one row without
        // a name empties the whole run.
        for (qsizetype row = 0; row < paths.size(); ++row) {
            const std::optional<QString> name = rowName(paths[row], row);
            if (!name)
                return std::nullopt;
            result.append(*name);
        }
        return result;
    }

private:
    enum class Pending { None, ZeroBased, StartNumber, Malformed };

    std::optional<QString> rowName(const QString &path, qsizetype row)
    {
        // For "/x/a.b.jpg" lastSeparator is 2 and lastDot 7, so base is "a.b" and the extension
        // "jpg"; a dot only in a folder name gives no extension.
        const qsizetype lastSeparator = path.lastIndexOf(m_separator);
        const qsizetype lastDot = path.lastIndexOf(u'.');
        const bool ownExtension = lastDot > lastSeparator;
        const QStringList base = FullRunDetail::characters(
            path.mid(lastSeparator + 1, ownExtension ? lastDot - lastSeparator - 1 : -1));
        QString result;
        qsizetype source = 0;
        QString previous;
        bool inCounter = false;
        QStringList counter;
        for (qsizetype i = 0; i < m_mask.size(); ++i) {
            const QString c = m_mask[i];
            const QString n = m_mask.value(i + 1);
            if (c == u"/" && n == u"a")
                inCounter = true;
            // Pending is set only inside a counter, so the "/" of "/e" is where the number is
            // written, and the "e" is then dropped as following a "/".
            if (c == u"/" && n == u"e") {
                inCounter = false;
                counter.clear();
            }
            if (inCounter) {
                counter.append(c);
                counterCharacter(counter, c);
            } else if (m_pending != Pending::None) {
                result += counterOutput(row);
                m_pending = Pending::None;
            } else if (c == u"?") {
                // Past the base name's end value() gives empty text, yet source still advances.
                result += base.value(source++);
            } else if (c == u"!") {
                ++source;
            } else if (c == u"*") {
                // source stays put, so a second "*" repeats the rest.
                result += base.mid(source).join(QString());
            } else if (previous != u"/") {
                result += c;
            }
            previous = c;
        }
        // An open counter at the mask's end fails every row alike, so only an empty list gets
        // names.
        if (inCounter)
            return std::nullopt;
        // A box of its own replaces the extension, and adds one where the path had none.
        const bool keepOwn = m_box.isEmpty() || m_box == u"*";
        if (keepOwn && !ownExtension)
            return result;
        return result + u'.' + (keepOwn ? path.mid(lastDot + 1) : m_box);
    }

    void counterCharacter(const QStringList &counter, const QString &c)
    {
        // Until "/a#" or "/a+" is complete, each counter character lands in Malformed.
        const QString head = counter.mid(0, 3).join(u'|');
        if (head == u"/|a|#") {
            // In "/a#3/e" the 3 sets a width of three, so row 5 gives "005".
            if (FullRunDetail::isDigit(c) && c != u"0")
                m_digitCount = c.toInt();
            m_pending = Pending::ZeroBased;
        } else if (head == u"/|a|+") {
            startNumberCounter(counter.mid(3));
        } else {
            m_pending = Pending::Malformed;
        }
    }

    // N up to its last digit must be decimal digits that fit into 64 bits.
    void startNumberCounter(const QStringList &rest)
    {
        qsizetype lastDigit = rest.size() - 1;
        while (lastDigit >= 0 && !FullRunDetail::isDigit(rest[lastDigit]))
            --lastDigit;
        const QStringList n = rest.mid(0, lastDigit + 1);
        bool fits = true;
        const qint64 value = n.join(QString()).toLongLong(&fits, 10);
        // Characters after the last digit do not count; a non-digit before it, or a value past
        // qint64, is Malformed.
        if (!n.isEmpty() && (!std::all_of(n.begin(), n.end(), FullRunDetail::isDigit) || !fits)) {
            m_pending = Pending::Malformed;
            return;
        }
        // Called with each new character; only a newest digit sets width and start. "/a+007/e"
        // ends at width 3, start 7, so row 2 gives "009".
        if (!rest.isEmpty() && FullRunDetail::isDigit(rest.last())) {
            m_digitCount = n.size();
            m_startNumber = value;
        }
        m_pending = Pending::StartNumber;
    }

    QString counterOutput(qsizetype row) const
    {
        using namespace Qt::StringLiterals;
        if (m_pending == Pending::Malformed)
            return u"-error-"_s;
        // Added unsigned, so the largest qint64 start plus a row index cannot overflow.
        const quint64 start = m_pending == Pending::StartNumber ? quint64(m_startNumber) : 0;
        return QString::number(start + quint64(row)).rightJustified(m_digitCount, u'0');
    }

    QStringList m_mask;
    QString m_box;
    QChar m_separator;
    // Never reset: a counter setting neither width nor start keeps the last values; width 0 pads
    // nothing.
    qsizetype m_digitCount = 0;
    qint64 m_startNumber = 0;
    Pending m_pending = Pending::None;
};

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report.h"

#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

// The list is taken by value because it is sorted in place; an empty list gives zeros. For
// {3,1,2,10} the sorted list is 1,2,3,10, the size is even, so the median is (2+3)/2 = 2.5, lowest
// 1, highest 10.
Report::Spread Report::spread(QList<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    const double median =
        values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.first(), values.last()};
}

Report::Report(const QList<qsizetype> &sizes) : m_sizes(sizes) {}

// Finds the row by label, or appends one with an empty cell per size; rows print in the order
// their labels first arrive, and the returned reference is only good until the next append.
Report::Row &Report::row(const QString &label)
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](const Row &row) { return row.label == label; });
    if (found != m_rows.end())
        return *found;
    m_rows.append({label, QList<QString>(m_sizes.size())});
    return m_rows.last();
}

void Report::addText(const QString &label, qsizetype size, const QString &text)
{
    // A size that is not a column is dropped without a trace.
    const qsizetype column = m_sizes.indexOf(size);
    if (column >= 0)
        row(label).cells[column] = text;
}

void Report::addMilliseconds(const QString &label, qsizetype size, double milliseconds)
{
    // Below 10 ms three decimals are shown, else one: 2.34567 becomes "2.346" and 123.456 becomes
    // "123.5".
    addText(label, size, QString::number(milliseconds, 'f', milliseconds < 10 ? 3 : 1));
}

void Report::addRatio(const QString &label, qsizetype size, double ratio)
{
    addText(label, size, QString::number(ratio, 'f', 2) + u'x');
}

void Report::addNote(const QString &note)
{
    m_notes.append(note);
}

void Report::addGoal(const QString &name, std::optional<Spread> figure, double limit,
                     bool strictlyBelow)
{
    m_goals.append({name, figure, limit, strictlyBelow});
}

// The label column is as wide as the longest label, each cell is right-aligned in 12 characters
// under a header such as "N=1000", and an empty cell shows as "-".
void Report::print(QTextStream &out) const
{
    qsizetype labelWidth = 0;
    for (const Row &row : m_rows)
        labelWidth = std::max(labelWidth, row.label.size());
    constexpr int cellWidth = 12;

    out << QString().leftJustified(labelWidth);
    for (qsizetype size : m_sizes)
        out << (u"N=%1"_s.arg(size)).rightJustified(cellWidth);
    out << '\n';
    for (const Row &row : m_rows) {
        out << row.label.leftJustified(labelWidth);
        for (const QString &cell : row.cells)
            out << (cell.isEmpty() ? u"-"_s : cell).rightJustified(cellWidth);
        out << '\n';
    }
    for (const QString &note : m_notes)
        out << note << '\n';
    for (const Goal &goal : m_goals) {
        // A goal without a figure always counts as missed; the limit goes through the stream's
        // default number format, while median and range get two decimals.
        const bool met = goal.figure && (goal.strictlyBelow ? goal.figure->median < goal.limit
                                                            : goal.figure->median <= goal.limit);
        const auto number = [](double value) { return QString::number(value, 'f', 2); };
        out << "goal " << goal.name << ": "
            << (goal.figure ? number(goal.figure->median) + u" ["_s + number(goal.figure->lowest) +
                                  u".."_s + number(goal.figure->highest) + u']'
                            : u"n/a"_s)
            << " (limit " << goal.limit << ") " << (met ? "met" : "missed") << '\n';
    }
    out.flush();
}

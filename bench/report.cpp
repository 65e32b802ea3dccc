#include "report.h"

#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

Report::Report(const QList<qsizetype> &sizes) : m_sizes(sizes) {}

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
    const qsizetype column = m_sizes.indexOf(size);
    if (column >= 0)
        row(label).cells[column] = text;
}

void Report::addMilliseconds(const QString &label, qsizetype size, double milliseconds)
{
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

void Report::addGoal(const QString &name, std::optional<double> figure, double limit,
                     bool strictlyBelow)
{
    m_goals.append({name, figure, limit, strictlyBelow});
}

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
        const bool met = goal.figure && (goal.strictlyBelow ? *goal.figure < goal.limit
                                                            : *goal.figure <= goal.limit);
        out << "goal " << goal.name << ": "
            << (goal.figure ? QString::number(*goal.figure, 'f', 2) : u"n/a"_s) << " (limit "
            << goal.limit << ") " << (met ? "met" : "missed") << '\n';
    }
    out.flush();
}

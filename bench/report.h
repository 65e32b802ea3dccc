// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

#include <optional>

class QTextStream;

// The benchmark's one table: a row per figure, a column per list size, then a
// line per goal that a script can read:
//   goal <name>: <median> [<lowest>..<highest>] (limit <limit>) met|missed
class Report {
public:
    // A figure measured several times: its median and how far the single
    // measurements strayed from it.
    struct Spread {
        double median = 0;
        double lowest = 0;
        double highest = 0;
    };
    static Spread spread(QList<double> values);

    explicit Report(const QList<qsizetype> &sizes);

    void addMilliseconds(const QString &row, qsizetype size, double milliseconds);
    void addRatio(const QString &row, qsizetype size, double ratio);
    void addText(const QString &row, qsizetype size, const QString &text);
    void addNote(const QString &note);
    // A goal is met when the figure's median stays within the limit, or, with
    // strictlyBelow, ahead of it; a figure that could not be measured misses.
    void addGoal(const QString &name, std::optional<Spread> figure, double limit,
                 bool strictlyBelow = false);

    void print(QTextStream &out) const;

private:
    struct Row {
        QString label;
        QList<QString> cells; // one per size
    };
    struct Goal {
        QString name;
        std::optional<Spread> figure;
        double limit;
        bool strictlyBelow;
    };
    Row &row(const QString &label);

    QList<qsizetype> m_sizes;
    QList<Row> m_rows;
    QList<QString> m_notes;
    QList<Goal> m_goals;
};

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report.h"
#include "windowdriver.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;
class SingleInstance;

struct BenchmarkOptions {
    QList<qsizetype> sizes;
    int runs = 5;
    // Where fresh directories of real files are made for the rename: one on
    // tmpfs and one on the disk's file system (either may be empty: skipped).
    QString tmpfsRoot;
    QString diskRoot;
    // Which of drop, keystroke, export, check, rename, shift, rings, handover,
    // memory to measure; all when empty. Keystroke and export work on the rows
    // a drop leaves.
    QStringList parts;
};

// Measures each command of the main window at every list size, against the
// plainest code doing the same work in the same run, and fills the report.
class Benchmark {
public:
    Benchmark(const BenchmarkOptions &options, Report &report);
    ~Benchmark();
    // A command that does not do its work ends the program: its figures
    // would mean nothing.
    void run();

    // In a child process of its own, the resident memory above the empty
    // window, in bytes, for size rows: the peak while they are dropped and
    // previewed, the peak of the drop alone, and what is held afterwards.
    static QList<qint64> memoryAbove(qsizetype size);

private:
    using Times = QList<qint64>;

    double record(const QString &row, qsizetype size, const Times &times);
    Report::Spread compare(const QString &row, qsizetype size, const Times &ours,
                           const Times &theirs);
    void addFigure(const QString &goal, qsizetype size, const Report::Spread &figure);
    static void progress(const QString &what, qsizetype size);

    void measureDrop(qsizetype size);
    void measureKeystroke(qsizetype size);
    void measureExport(qsizetype size);
    // Old and new file names, in the order the renames are made.
    using NamePairs = QList<std::pair<QString, QString>>;

    void measureCheck(qsizetype size);
    void measureCheck(qsizetype size, const QString &goal, const QString &mask,
                      const QStringList &names, const QStringList &files, qsizetype taken);
    static qsizetype existingTargets(const QString &mask, const QStringList &paths,
                                     const QString &directory);
    void measureRename(qsizetype size, const QString &root);
    void measureShift(qsizetype size, const QString &root);
    void measureRings(qsizetype size, const QString &root);
    qint64 renameWithTaufwerk(const QStringList &names, const QString &mask, const QString &root,
                              NamePairs &renamed, qint64 *takeBack = nullptr);
    static qint64 renameLoop(const QString &root, const NamePairs &pairs);
    void addRenameFigure(const QString &goal, const QString &row, qsizetype size, const QString &on,
                         const Times &ours, const Times &loop);
    static qint64 renameWith(const QString &program, const QStringList &arguments,
                             const QByteArray &input, const QStringList &names,
                             const QString &root);
    void measureHandOver(qsizetype size);
    void listenForHandOvers();
    void measureMemory(qsizetype size);
    bool measures(const QString &part) const;
    void addGoals();
    void addGoalAtSizes(const QString &name, const QList<std::pair<qsizetype, double>> &limits,
                        bool strictlyBelow = false);

    BenchmarkOptions m_options;
    Report &m_report;
    WindowDriver m_window;
    // Each goal's figures with the list size they were measured at.
    QHash<QString, QList<std::pair<qsizetype, Report::Spread>>> m_goalFigures;
    // A runtime folder of the benchmark's own, where this process holds the
    // instance lock and the window listens as the running Taufwerk.
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<SingleInstance> m_instance;
};

#pragma once

#include "report.h"
#include "windowdriver.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct BenchmarkOptions {
    QList<qsizetype> sizes;
    int runs = 5;
    // Where fresh directories of real files are made for the rename: one on
    // tmpfs and one on the disk's file system (either may be empty: skipped).
    QString tmpfsRoot;
    QString diskRoot;
    // Which of drop, keystroke, export, check, rename, memory to measure;
    // all when empty. Keystroke and export work on the rows a drop leaves.
    QStringList parts;
};

// Measures each command of the main window at every list size, against the
// plainest code doing the same work in the same run, and fills the report.
class Benchmark {
public:
    Benchmark(const BenchmarkOptions &options, Report &report);
    // A command that does not do its work ends the program: its figures
    // would mean nothing.
    void run();

    // In a child process of its own: the peak resident memory, in bytes,
    // with size rows listed and previewed, above the empty window.
    static qint64 memoryAbove(qsizetype size);

private:
    using Times = QList<qint64>;

    double record(const QString &row, qsizetype size, const Times &times);
    static void progress(const QString &what, qsizetype size);

    void measureDrop(qsizetype size);
    void measureKeystroke(qsizetype size);
    void measureExport(qsizetype size);
    void measureCheck(qsizetype size);
    static qsizetype existingTargets(const QStringList &paths, const QString &directory);
    void measureRename(qsizetype size, const QString &root);
    qint64 renameWithTaufwerk(const QStringList &names, const QString &root,
                              QList<std::pair<QString, QString>> &renamed);
    static qint64 renameLoop(const QStringList &names, const QString &root,
                             const QList<std::pair<QString, QString>> &renamed);
    static qint64 renameWith(const QString &program, const QStringList &arguments,
                             const QByteArray &input, const QStringList &names,
                             const QString &root);
    void measureMemory(qsizetype size);
    bool measures(const QString &part) const;
    void addGoals();

    BenchmarkOptions m_options;
    Report &m_report;
    WindowDriver m_window;
    QHash<QString, QHash<qsizetype, double>> m_keystrokes; // by mask and size
    QHash<QString, QList<double>> m_goalFigures;           // the worst one counts
};

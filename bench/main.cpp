// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// taufwerk-bench: drives Taufwerk's main window offscreen at growing list
// sizes and prints one table of figures and ratios, then a line per goal.

#include "benchmark.h"
#include "report.h"
#include "system.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

QList<qsizetype> parseSizes(const QString &text)
{
    QList<qsizetype> sizes;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qsizetype size = part.trimmed().toLongLong(&ok);
        if (!ok || size < 1)
            return {};
        sizes.append(size);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// The tmpfs root is used only when it is one, so a figure labelled tmpfs is one.
QString tmpfsRoot(const QString &asked)
{
    return QDir(asked).exists() && System::isTmpfs(asked) ? asked : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen is made the default before QApplication exists, because the platform plugin is
    // chosen when it is constructed; a non-empty QT_QPA_PLATFORM that is already set is kept as it
    // is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Taufwerk"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Measures Taufwerk's commands against plain code."_s);
    parser.addHelpOption();
    const QCommandLineOption sizes(u"sizes"_s, u"List sizes, comma-separated."_s, u"list"_s,
                                   u"1000,10000,100000"_s);
    const QCommandLineOption runs(u"runs"_s, u"Runs per figure; the median counts."_s, u"n"_s,
                                  u"9"_s);
    const QCommandLineOption tmpfs(u"tmpfs"_s, u"A directory on tmpfs for renaming."_s,
                                   u"directory"_s, u"/dev/shm"_s);
    // By default the disk figures rename in the directory that holds the executable.
    const QCommandLineOption disk(u"disk"_s, u"A directory on disk for renaming."_s, u"directory"_s,
                                  QCoreApplication::applicationDirPath());
    const QCommandLineOption only(u"only"_s,
                                  u"Measure only these, comma-separated: drop, keystroke, "
                                  "export, check, rename, shift, rings, handover, memory."_s,
                                  u"list"_s);
    // This option is not const because setFlags changes it to keep it out of the help text.
    QCommandLineOption memoryChild(u"memory-child"_s, u"Internal: one memory figure."_s, u"n"_s);
    memoryChild.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({sizes, runs, tmpfs, disk, only, memoryChild});
    parser.process(app);

    QTextStream out(stdout);
    // With --memory-child the process prints the byte counts from Benchmark::memoryAbove for the
    // given number, space-separated on one line, and returns before any table is built or other
    // option is read.
    if (parser.isSet(memoryChild)) {
        for (qint64 bytes : Benchmark::memoryAbove(parser.value(memoryChild).toLongLong()))
            out << bytes << ' ';
        out << '\n';
        return 0;
    }

    BenchmarkOptions options;
    // An empty list here means a part of --sizes was not a positive integer, and the check below
    // rejects it.
    options.sizes = parseSizes(parser.value(sizes));
    // toInt yields 0 for text that is not a number, so "--runs abc" is caught below as fewer than
    // one run.
    options.runs = parser.value(runs).toInt();
    options.tmpfsRoot = tmpfsRoot(parser.value(tmpfs));
    // A disk root that sits on tmpfs is dropped so no disk figure comes from memory; a path that
    // cannot be examined is not tmpfs and is kept, unlike the tmpfs root, which must exist.
    options.diskRoot = System::isTmpfs(parser.value(disk)) ? QString() : parser.value(disk);
    options.parts = parser.value(only).split(u',', Qt::SkipEmptyParts);
    // showHelp prints the help and ends the process with exit code 2, so no benchmark runs on bad
    // sizes or runs.
    if (options.sizes.isEmpty() || options.runs < 1)
        parser.showHelp(2);

    // The report's columns are the sorted sizes; the benchmark fills its rows while running, and
    // the table is printed only after the heading line that names the medians' run count and both
    // rename roots.
    Report report(options.sizes);
    Benchmark benchmark(options, report);
    benchmark.run();
    out << "Taufwerk benchmark: medians of " << options.runs
        << " runs, times in milliseconds; renaming in "
        << (options.tmpfsRoot.isEmpty() ? u"(no tmpfs)"_s : options.tmpfsRoot) << " and "
        << (options.diskRoot.isEmpty() ? u"(no disk)"_s : options.diskRoot) << "\n\n";
    report.print(out);
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "baselines.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

QList<qsizetype> collationSort(const QStringList &paths, const QCollator &collator)
{
    // Computes one sort key per path up front, so the sort compares precomputed keys rather than
    // collating the strings on every comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(paths.size());
    for (const QString &path : paths)
        keys.push_back(collator.sortKey(path));
    // Starts as the indices 0 to n-1; the sorted indices are returned and the paths themselves
    // stay unchanged.
    QList<qsizetype> order(paths.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byKey = keys[a].compare(keys[b]);
        // Strings the collator counts as equal get the same key, so the plain text comparison
        // gives them a fixed order.
        return byKey != 0 ? byKey < 0 : paths.at(a) < paths.at(b);
    });
    return order;
}

QString perlRenameProgram()
{
    // Debian installs perl's rename as file-rename; "rename" alone may be
    // util-linux's, which works differently.
    for (const QString &name : {u"file-rename"_s, u"prename"_s, u"perl-rename"_s}) {
        // The first name found on the search path wins.
        if (const QString found = QStandardPaths::findExecutable(name); !found.isEmpty())
            return found;
    }
    return {};
}

QString mmvProgram()
{
    return QStandardPaths::findExecutable(u"mmv"_s);
}

qint64 runProgram(const QString &program, const QStringList &arguments, const QString &directory,
                  const QByteArray &input)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    // Started before the launch, so the time includes starting the program.
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    process.write(input);
    // Closing stdin lets a program that reads until end of file finish; otherwise the unlimited
    // wait below would never return.
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed();
}

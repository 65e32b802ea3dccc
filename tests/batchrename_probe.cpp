// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/batchrename.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>

#include <unistd.h>
#include <utility>

// A batch in a process of its own, for the tests that kill one midway:
// "batchrename_probe JOURNAL ROWS" renames the rows listed in the file ROWS,
// one "old path<TAB>new name" a line, as the window's batch does, with its
// reservations kept in JOURNAL. It writes "r" to standard output right before
// the first row.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QFile listed(QFile::decodeName(argv[2]));
    if (!listed.open(QIODevice::ReadOnly))
        return 1;
    QList<std::pair<QString, QString>> rows;
    for (const QByteArray &line : listed.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            rows.append(
                {QString::fromUtf8(line.first(tab)), QString::fromUtf8(line.sliced(tab + 1))});
    }
    BatchRename batch(u'/', QFile::decodeName(argv[1]));
    if (::write(STDOUT_FILENO, "r", 1) != 1)
        return 1;
    for (const auto &[oldPath, newName] : rows)
        batch.renameRow(oldPath, newName);
    return 0;
}

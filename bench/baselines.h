// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QCollator;

// The plainest code that does what a command of Taufwerk does, to measure the
// command against in the same run. The system-level loops are in system.h.

// Sorts paths into the file list's order the fast plain way: one collation
// key per path, one sort on the keys, ties broken by the exact text.
QList<qsizetype> collationSort(const QStringList &paths, const QCollator &collator);

// Batch renamers other people use, where installed: their program, or empty.
QString perlRenameProgram();
QString mmvProgram();

// Runs program with arguments in directory, feeding it input; the
// nanoseconds until it has ended, or -1 when it failed.
qint64 runProgram(const QString &program, const QStringList &arguments, const QString &directory,
                  const QByteArray &input);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <future>
#include <utility>

// What the benchmark asks of the operating system directly, kept apart so
// that the rest reads the same on any system.
namespace System {

// Peak resident memory of this process: forget the peak so far, then read it.
void resetPeakResident();
qint64 residentBytes();
qint64 peakResidentBytes();
// Hands freed heap back to the system, so that memory used later shows up
// as new resident memory instead of reusing pages already counted.
void releaseFreeHeap();

// Bytes a new process's command line may take: the system's limit less the
// environment it inherits and a margin, as xargs keeps one.
qsizetype argumentSpace();

// Starts program once per command line, each as soon as the one before has
// ended, as xargs does: from a thread of its own, which spawns without
// copying this process, so that the window's event loop here has no say in
// when the next start begins. The future tells whether every start ended
// with exit code 0.
std::future<bool> startOneAfterAnother(const QString &program,
                                       const QList<QStringList> &commandLines);

// The kind of file system that holds path ("tmpfs", "ext4", ...).
QString fileSystemName(const QString &path);
bool isTmpfs(const QString &path);

// Creates an empty file for each name in directory; false on any failure.
bool createFiles(const QString &directory, const QStringList &names);
// Writes out everything the file systems hold back, so that a timed rename
// does not share the disk with the write-back of the work before it.
void flushFileSystems();

using PathPair = std::pair<QByteArray, QByteArray>;
// The plainest batch rename: renameat2(RENAME_NOREPLACE) for each pair of
// native paths, in order. Returns how many failed.
qsizetype renameLoop(const QList<PathPair> &pairs);

// The plainest export: the bytes of every line through one buffered stream.
bool writeLoop(const QString &path, const QList<QByteArray> &lines);
// The plainest export that never leaves half a file where a whole one stood:
// the same loop into a temporary file, fdatasync, and a rename over the old one.
bool atomicReplace(const QString &path, const QList<QByteArray> &lines);

// Whether an entry is at path (lstat: a symbolic link is not followed).
bool entryExists(const QByteArray &path);

} // namespace System

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "intake/pathbatch.h"
#include "startup/singleinstance.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class StartArguments;

// What came of a hand-over.
struct HandOverEnd {
    // The running Taufwerk's window had closed: this start holds the instance
    // lock now and shows a window of its own with the files.
    bool tookOver = false;
    std::optional<Failure> failure; // why the files did not arrive
};

// The hand-over of a start with Qt: through the one client (HandOverClient),
// but it also waits for a Taufwerk that is not listening yet, and takes over
// from one whose window has closed, which the start without Qt leaves to it.
//
// Hands a message (HandOverMessage: the paths, and the activation token the
// running window comes forward with) to the Taufwerk that listens under
// serverName (empty: there is no runtime folder) and waits until it has taken
// them; an empty message is one that grew too large. A Taufwerk whose window
// has closed takes nothing: once it lets its lock go, instance takes it.
HandOverEnd handOver(const QString &serverName, const QByteArray &message,
                     std::unique_ptr<SingleInstance> &instance);

// For a start while Taufwerk runs: hands the files over with the start's
// activation token (none to hand over is no failure).
HandOverEnd handOverFiles(const PathBatch &files, const QByteArray &activationToken,
                          std::unique_ptr<SingleInstance> &instance);
// The same for the paths a command line without options names, which go from
// the command line into the message.
HandOverEnd handOverFiles(const StartArguments &arguments, const QByteArray &activationToken,
                          std::unique_ptr<SingleInstance> &instance);

// The start's exit code once its files are handed over: 0 when they arrived
// or there were none, 1 when they did not (said on standard error). Nothing
// when the running window had closed and this start shows its own.
std::optional<int> exitCodeAfter(const HandOverEnd &end);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "intake/pathbatch.h"

#include <QByteArray>
#include <QString>

#include <optional>

class StartArguments;

// Hands a message (HandOverMessage: the paths, and the activation token the
// running window comes forward with) to the Taufwerk that listens under
// serverName (empty: there is no runtime folder) and waits until it has taken
// them. Answers why not, if they did not arrive; an empty message is one that
// grew too large.
std::optional<Failure> handOver(const QString &serverName, const QByteArray &message);

// For a start while Taufwerk runs: hands the files over with the start's
// activation token and answers why that failed, if it did (none to hand over
// is no failure).
std::optional<Failure> handOverFiles(const PathBatch &files,
                                     const QByteArray &activationToken = {});
// The same for the paths a command line without options names, which go from
// the command line into the message.
std::optional<Failure> handOverFiles(const StartArguments &arguments,
                                     const QByteArray &activationToken);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Hands paths, and the activation token the running window comes forward
// with, to the Taufwerk that listens under serverName (empty: there is no
// runtime folder) and waits until it has taken them. Answers why not, if they
// did not arrive.
std::optional<Failure> handOver(const QString &serverName, const QList<QByteArray> &paths,
                                const QByteArray &activationToken = {});

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "rename/filenamerules.h"
#include "rename/renameentry.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Renames listed entries one after another, each inside its own directory,
// and keeps what the user must hear about the rows that failed. Each row meets
// the disk as the rows before it left it: nothing is planned as a whole, and
// nothing ever replaces an existing entry.
class BatchRename {
public:
    // The message lists this many failed rows by name, then only counts.
    static constexpr qsizetype listedFailures = 20;

    // journal is the file where the batch lists the reservations it makes
    // on file systems that need them (renameentry.h); none when empty.
    explicit BatchRename(QChar separator, const QString &journal = {})
        : m_separator(separator), m_renamer(journal)
    {
    }

    // One row: the entry's path as listed, and the name it is to get in its
    // directory, planned as renamePlan() plans it: an empty new name, or the
    // name the entry already has, leaves the row alone, and neither is a
    // failure. Answers why the row failed, if it did.
    std::optional<Failure> renameRow(const QString &oldPath, const QString &newName);

    qsizetype rowCount() const { return m_rowCount; }
    qsizetype failureCount() const { return m_failureCount; }

    // How many rows failed, of how many, and why, one line each. Empty when
    // nothing failed.
    QString failureReport() const;

private:
    struct FailedRow {
        QString oldPath;
        QString newName;
        QString reason;
    };

    bool countFailure();
    Failure explained(Failure failure, QStringView oldPath, QStringView newName) const;

    QChar m_separator;
    qsizetype m_rowCount = 0;
    qsizetype m_failureCount = 0;
    QList<FailedRow> m_listed;
    QString m_newPath; // reused, so that a row costs no allocation of its own
    EntryRenamer m_renamer;
    FolderNameRules m_rules;
};

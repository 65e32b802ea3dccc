// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "rename/filenamerules.h"
#include "rename/renameentry.h"

#include <functional>

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

struct BatchPlan;
struct MoveRows;
struct RenameRows;

// Renames listed entries one after another, each inside its own directory,
// and keeps what the user must hear about the rows that failed. A whole batch
// is planned first, so that every name the batch itself frees is free when
// its row comes; each step is one rename, and nothing ever replaces an
// existing entry.
class BatchRename {
public:
    // What became of a row of a whole batch.
    struct RowEnd {
        enum State : quint8 { NotTried, Done, Failed };
        State state = NotTried;
        Failure failure; // why it failed
    };
    // How many rows are through; answers whether to go on.
    using Progress = std::function<bool(qsizetype through)>;
    // One rename on the disk, which never replaces an entry.
    using Step = std::function<std::optional<Failure>(const QString &from, const QString &to)>;
    // Told of each entry a batch leaves under its new path, with the path it
    // had and the path it has now.
    using Moved = std::function<void(const QString &from, const QString &to)>;

    // The message lists this many failed rows by name, then only counts.
    static constexpr qsizetype listedFailures = 20;

    // journal is the file where the batch lists the reservations it makes
    // on file systems that need them (renameentry.h); none when empty.
    explicit BatchRename(QChar separator, const QString &journal = {})
        : m_separator(separator), m_renamer(journal)
    {
    }

    // One row: the entry's path as listed, and the name it is to get in its
    // directory, planned as planRename() plans it: an empty new name, or the
    // name the entry already has, leaves the row alone, and neither is a
    // failure. Answers why the row failed, if it did.
    std::optional<Failure> renameRow(const QString &oldPath, const QString &newName);

    // Every row of a list, in the order its plan takes them (batchplan.h):
    // a row whose name another row frees goes after it, and fails with it,
    // untried, if that row fails; a ring goes round through a temporary name
    // and is taken back whole if one of its steps fails. An empty new name,
    // or the name the entry has, leaves its row done. progress is asked after
    // each row; once it answers false, no further row is tried, but a ring
    // under way is finished first. Answers each row's end, in row order; the
    // failures are reported in row order.
    QList<RowEnd> renameAll(const RenameRows &rows, const Progress &progress = {});
    // The same for entries moved from one path to another, where the rows
    // tried have their ends written into ends: a batch taken back moves
    // its entries so.
    void moveAll(const MoveRows &moves, QList<RowEnd> &ends, const Progress &progress = {});
    // The same as a batch of its own, whose failed rows are counted and
    // reported as renameAll() reports its own: each by the name its entry
    // has and the name it was to get.
    QList<RowEnd> moveAllReported(const MoveRows &moves, const Progress &progress = {});

    // The name rules of the rows' folders, found beforehand; without them
    // the batch asks each folder's file system itself.
    void setNameRules(FolderNameRules rules) { m_rules = std::move(rules); }

    // The rename each step makes: the entry renamer's, or a test's.
    void setStep(Step step) { m_step = std::move(step); }
    // Whom renameAll() and moveAll() tell of each entry they moved.
    void setMoved(Moved moved) { m_moved = std::move(moved); }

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

    class Run;

    bool countFailure();
    Failure explained(Failure failure, QStringView oldPath, QStringView newName) const;
    std::optional<Failure> step(const QString &from, const QString &to);
    std::optional<Failure> stepLookingLater(const QString &from, const QString &to);
    bool confirm();
    std::optional<Failure> takeBack(const QString &from, const QString &to);

    QChar m_separator;
    qsizetype m_rowCount = 0;
    qsizetype m_failureCount = 0;
    QList<FailedRow> m_listed;
    QString m_newPath; // reused, so that a row costs no allocation of its own
    EntryRenamer m_renamer;
    FolderNameRules m_rules;
    Step m_step;
    Moved m_moved;
};

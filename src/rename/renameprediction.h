// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rename/filenamerules.h"
#include "rename/renamedisk.h"
#include "rename/renameoutcome.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct BatchPlan;

// Foretells what the batch rename will do with each row, without touching
// the disk: the same order and the same rules, each row against the disk as
// the steps before it will leave it, each old path as listed. What the
// earlier steps change is kept beside the disk: an entry leaves its old path,
// everything below it too, and turns up at its new one.
class RenamePrediction {
public:
    // rules tells each folder's file system, and with it whether two
    // spellings of a name are one there; by default each folder is asked.
    RenamePrediction(RenameDisk &disk, QChar separator, FolderNameRules rules = {})
        : m_disk(disk), m_separator(separator), m_rules(std::move(rules))
    {
    }

    // The next row, renamed after the rows before it in the order given: the
    // entry's path as listed and the name it is to get.
    RenameOutcome predictRow(const QString &oldPath, const QString &newName);

    // The rows of a whole batch, one step after another as the plan takes
    // them (batchplan.h): a row whose name is held by a row that fails is
    // kept from it, and a ring whose step fails is taken back whole. read
    // gives a row's path and new name; outcomes holds one per row, in row
    // order, and gets those of the rows the plan tries.
    // Stops early, leaving the outcomes unfinished, once stop answers true;
    // it is asked every few hundred steps.
    using RowReader = std::function<void(qsizetype row, QString &oldPath, QString &newName)>;
    void predictPlan(const BatchPlan &plan, const RowReader &read, QList<RenameOutcome> &outcomes,
                     const std::function<bool()> &stop = {});

private:
    // An entry as the rows so far leave it.
    struct Found {
        RenameDisk::Kind kind = RenameDisk::Kind::None;
        // The row that put the entry here, or that took it (or a directory
        // above it) away; -1 when the disk has it so.
        qsizetype row = -1;
        QString diskPath; // where the disk has it, when it does
    };
    // A path left by an entry, or reached by one, in the given step, for the
    // given row.
    struct Change {
        qsizetype step;
        qsizetype row;
        qsizetype previous; // the change at the same path before it, or -1
        bool arrived;
        RenameDisk::Kind kind;
        QString from; // where an arriving entry came from
    };

    // The changes of a ring under way, to be taken back if a step fails.
    struct Ring {
        qsizetype firstChange;
        QStringList paths; // where each change was made, in order
    };

    std::optional<RenameOutcome> planOf(const QString &oldPath, const QString &newName,
                                        QString &newPath);
    RenameOutcome predictMove(qsizetype row, const QString &oldPath, QStringView newName,
                              const QString &newPath);
    RenameOutcome predictStep(qsizetype row, const BatchPlan &plan, const RowReader &read,
                              const QList<RenameOutcome> &outcomes);
    qsizetype predictRing(qsizetype first, const BatchPlan &plan, const RowReader &read,
                          QList<RenameOutcome> &outcomes);
    QString freeTemporaryPath(const QString &oldPath);
    void takeBackRing();
    Found find(const QString &path, qsizetype before);
    Found findFolder(const QString &path, qsizetype length, qsizetype before);
    const Change *latestChange(const QString &path, qsizetype before) const;
    bool isDirectory(const Found &found);
    RenameOutcome checkFolders(QStringView directory, const QString &newPath, qsizetype lastPart,
                               qsizetype before);
    QStringView targetFolder(QStringView directory, const QString &newPath, qsizetype lastPart,
                             qsizetype before);
    RenameOutcome checkTarget(const Found &entry, const QString &oldPath, QStringView fileName,
                              const QString &newPath, qsizetype newNameSize, qsizetype before);
    bool isOtherSpelling(const Found &entry, QStringView fileName, const Found &target,
                         qsizetype newNameSize);
    void addChange(const QString &path, Change change);
    QString changeKey(const QString &path);

    RenameDisk &m_disk;
    QChar m_separator;
    FolderNameRules m_rules;
    qsizetype m_row = 0;
    qsizetype m_step = 0;
    std::optional<Ring> m_ring;
    QList<Change> m_changes;
    QHash<QString, qsizetype> m_latest; // changeKey(path) -> its latest change
    // Paths that something other than a file left or reached: only below
    // them can a path's parents have changed. By changeKey(), too.
    QSet<QString> m_treeChanges;
    qsizetype m_treeChangeCount = 0;
    // The folder of the last row, and what it was after that many tree changes.
    QString m_lastFolder;
    qsizetype m_lastFolderTreeChanges = -1;
    Found m_lastFolderFound;
};

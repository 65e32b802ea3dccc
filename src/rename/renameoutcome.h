// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "rename/filenamerules.h"

#include <QString>
#include <QStringView>

// What "Umbenennen" will do with one row, foretold before it runs: done, left
// alone, or failed and why. A failure names the earlier row it is owed to
// where there is one, so the tooltip can point at it.
class RenameOutcome {
public:
    enum Kind : quint8 {
        Renamed,
        Unchanged, // the entry has the name already: nothing to do
        Skipped,   // empty new name: nothing is attempted
        // Every kind from here on fails its row.
        TargetExists,      // an entry on disk has the new name
        TakenByEarlierRow, // an earlier row gives its entry this name
        KeptByRow,         // a listed entry that stays has the name
        Gone,              // nothing under the listed path any more
        NameTooLong,       // a part of the name exceeds the file system's limit
        InvalidName,       // never to be given here, for the plan's reason
        IntoItself,        // a directory into its own subdirectory
        SubfolderMissing,  // a folder named in the new name is not there
        LinkedFolder,      // a folder named in the new name is a symbolic link
        Refused,           // the disk refuses the change itself, for the reason held
    };

    RenameOutcome() = default;
    RenameOutcome(Kind kind, qint32 detail = -1) : m_kind(kind), m_detail(detail) {}
    // The row, counted from 0, that takes the name first, keeps it, or moved
    // the entry away; -1 when the disk is to blame.
    static RenameOutcome byRow(Kind kind, qsizetype row) { return {kind, qint32(row)}; }
    // A missing folder: the first length characters of the new name name it.
    static RenameOutcome missingFolder(qsizetype length)
    {
        return {SubfolderMissing, qint32(length)};
    }
    // A folder that is a link, named by the first length characters.
    static RenameOutcome linkedFolder(qsizetype length) { return {LinkedFolder, qint32(length)}; }
    // A name the folder's rules refuse, or one never to be given anywhere.
    static RenameOutcome invalid(Reason reason, NameRules rules = NameRules::Posix)
    {
        return {InvalidName, qint32(reason) | qint32(rules) << 8};
    }
    // Another file system, a read-only one, or no permission.
    static RenameOutcome refused(Reason reason) { return {Refused, qint32(reason)}; }

    Kind kind() const { return m_kind; }
    bool fails() const { return m_kind >= TargetExists; }
    qsizetype earlierRow() const
    {
        return m_kind == TakenByEarlierRow || m_kind == KeptByRow || m_kind == Gone ? m_detail : -1;
    }

    // Why the row fails, in one sentence from the reason table for its
    // tooltip; empty when it does not.
    QString reason(QStringView newName) const;

    friend bool operator==(const RenameOutcome &, const RenameOutcome &) = default;

private:
    Kind m_kind = Renamed;
    // The earlier row, the length of a folder's name, the reason of a refusal,
    // or that of an invalid name with the rules it broke above it.
    qint32 m_detail = -1;
};

#pragma once

#include "rename/renameentry.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

// Why a new name cannot be given inside the entry's directory, found from the
// name alone before the disk is asked. A separator into a subdirectory below
// is fine; an empty, "." or ".." part names no entry there, or one outside.
enum class NewNameFault { None, EmptyPart, DotPart, LeavesDirectory };

// The separator is the platform's; "/" separates on every platform as well.
NewNameFault newNameFault(QStringView newName, QChar separator);

QString newNameFaultText(NewNameFault fault);

// Renames listed entries one after another, each inside its own directory,
// and keeps what the user must hear about the rows that failed. Each row meets
// the disk as the rows before it left it: nothing is planned as a whole, and
// nothing ever replaces an existing entry.
class BatchRename {
public:
    // The message lists this many failed rows by name, then only counts.
    static constexpr qsizetype listedFailures = 20;

    explicit BatchRename(QChar separator) : m_separator(separator) {}

    // One row: the entry's path as listed, and the name it is to get in its
    // directory. An empty new name, or the name the entry already has, leaves
    // the row alone; neither is a failure. Answers 0, or the error number of
    // the failure (EINVAL for a name that would leave the directory).
    int renameRow(const QString &oldPath, const QString &newName);

    qsizetype rowCount() const { return m_rowCount; }
    qsizetype failureCount() const { return m_failureCount; }

    // How many rows failed, of how many, and why, one line each. Empty when
    // nothing failed.
    QString failureReport() const;

private:
    struct Failure {
        QString oldPath;
        QString newName;
        QString reason;
    };

    bool countFailure();

    QChar m_separator;
    qsizetype m_rowCount = 0;
    qsizetype m_failureCount = 0;
    QList<Failure> m_listed;
    QString m_newPath; // reused, so that a row costs no allocation of its own
    EntryRenamer m_renamer;
};

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/batchrename.h"

#include "common/interfacelocale.h"
#include "common/pathbytes.h"
#include "rename/filenamerules.h"
#include "rename/pathparts.h"
#include "rename/renamedisk.h"
#include "rename/renameentry.h"
#include "rename/renameplan.h"

using namespace Qt::StringLiterals;

std::optional<Failure> BatchRename::renameRow(const QString &oldPath, const QString &newName)
{
    ++m_rowCount;
    std::optional<Failure> failure;
    switch (const RenamePlan plan = planRename(oldPath, newName, m_separator, m_newPath, m_rules);
            plan.kind) {
    case RenamePlan::Skip:
    case RenamePlan::Unchanged:
        return std::nullopt;
    case RenamePlan::Invalid:
        failure = Failure{0, nameFaultText(plan.invalid, newName, plan.rules)};
        break;
    case RenamePlan::Try:
        failure = m_renamer.rename(oldPath, m_newPath);
        if (failure)
            failure = explained(std::move(*failure), oldPath, newName);
        break;
    }
    if (failure && countFailure())
        m_listed.append({oldPath, newName, failure->reason});
    return failure;
}

// The system says "no such entry" whether the entry or a folder of the new
// name is missing, "invalid" for a directory into itself, and "a link" without
// saying which folder is one: told as the check foretold them, the failure
// box and the tooltip agree.
Failure BatchRename::explained(Failure failure, QStringView oldPath, QStringView newName) const
{
    const std::optional<Reason> reason = reasonForSystemError(failure.code);
    if (!reason || failure.reason != reasonText(*reason))
        return failure; // it says more already: where the entry is now
    SystemDisk disk;
    if (reason == Reason::NameNotAllowed && leadsIntoItself(oldPath, newName, m_separator) &&
        disk.kind(oldPath.toString()) == RenameDisk::Kind::Directory)
        failure.reason = reasonText(Reason::IntoItself);
    if (reason == Reason::LinkInTheWay ||
        (reason == Reason::Gone && disk.kind(oldPath.toString()) != RenameDisk::Kind::None)) {
        const QStringView directory = PathParts::of(oldPath, m_separator).directory(oldPath);
        for (qsizetype end = newName.indexOf(m_separator); end > 0;
             end = newName.indexOf(m_separator, end + 1)) {
            const QStringView folder = newName.first(end);
            const QString folderPath = directory.toString().append(folder);
            if (disk.kind(folderPath) == RenameDisk::Kind::Link) {
                failure.reason = reasonText(Reason::LinkedFolder).arg(folder);
                break;
            }
            if (!disk.isDirectory(folderPath)) {
                failure.reason = reasonText(Reason::FolderMissing).arg(folder);
                break;
            }
        }
    }
    return failure;
}

// Only the first failures are kept with their reason; the others are counted.
bool BatchRename::countFailure()
{
    return ++m_failureCount <= listedFailures;
}

namespace {

QString headline(qsizetype failed, qsizetype total)
{
    if (total == 1)
        return u"1 von 1 Eintrag konnte nicht umbenannt werden:"_s;
    if (failed == 1)
        return u"1 von %1 Einträgen konnte nicht umbenannt werden:"_s.arg(countText(total));
    return u"%1 von %2 Einträgen konnten nicht umbenannt werden:"_s.arg(countText(failed),
                                                                        countText(total));
}

QString unlisted(qsizetype unlistedCount)
{
    if (unlistedCount == 1)
        return u"und 1 weiterer Eintrag."_s;
    return u"und %1 weitere Einträge."_s.arg(countText(unlistedCount));
}

} // namespace

QString BatchRename::failureReport() const
{
    if (m_failureCount == 0)
        return {};
    const QChar lineBreak(u'\n');
    QString report = headline(m_failureCount, m_rowCount);
    for (const FailedRow &failure : m_listed) {
        const QString oldName =
            PathParts::of(failure.oldPath, m_separator).fileName(failure.oldPath).toString();
        report.append(lineBreak).append(PathBytes::displayed(oldName)).append(u" → "_s);
        report.append(PathBytes::displayed(failure.newName));
        report.append(u": "_s).append(PathBytes::displayed(failure.reason));
    }
    if (m_failureCount > m_listed.size())
        report += lineBreak + unlisted(m_failureCount - m_listed.size());
    return report;
}

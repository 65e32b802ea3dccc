// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/batchrename.h"

#include "common/interfacelocale.h"
#include "common/pathbytes.h"
#include "rename/batchplan.h"
#include "rename/filenamerules.h"
#include "rename/pathparts.h"
#include "rename/renamecheck.h"
#include "rename/renamedisk.h"
#include "rename/renameentry.h"
#include "rename/renameplan.h"
#include "rename/temporaryname.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A step aside is tried under this many temporary names before it fails.
constexpr int temporaryAttempts = 100;

// The new path as a name in the entry's directory, for the reason of a
// failure; a path elsewhere by its file name.
QStringView newNameOf(QStringView oldPath, QStringView newPath, QChar separator)
{
    const QStringView directory = PathParts::of(oldPath, separator).directory(oldPath);
    if (newPath.startsWith(directory))
        return newPath.sliced(directory.size());
    return PathParts::of(newPath, separator).fileName(newPath);
}

Failure rowFailure(Reason reason, qsizetype row)
{
    return Failure::because(reason, QString::number(row + 1));
}

// Where an entry stayed under its temporary name, the user must learn which.
void stranded(Failure &failure, QStringView temporaryPath, QChar separator)
{
    const QStringView name = PathParts::of(temporaryPath, separator).fileName(temporaryPath);
    failure.adding(Reason::StrandedUnder, name.toString());
}

} // namespace

// One batch on its way through the plan's steps.
class BatchRename::Run {
public:
    Run(BatchRename &batch, const MoveRows &moves, const BatchPlan &plan, QList<RowEnd> &ends)
        : m_batch(batch), m_moves(moves), m_plan(plan), m_ends(ends)
    {
    }

    void go(qsizetype through, const Progress &progress)
    {
        for (qsizetype at = 0; at < m_plan.steps.size(); ++at) {
            const BatchPlan::Step &step = m_plan.steps.at(at);
            if (step.action == BatchPlan::Action::StepAside) {
                settle();
                const qsizetype last = ringEnd(at);
                through += last - at;
                renameRing(at, last);
                at = last;
            } else {
                ++through;
                renameOne(step.row);
            }
            if (progress && !progress(through))
                break;
        }
        settle();
    }

private:
    struct Moved {
        qsizetype row;
        QString from, to;
    };
    // Rows of one directory renamed before one look at its name counts for
    // all of them: a look costs a system call, as much as a tenth of a rename.
    static constexpr qsizetype rowsPerLook = 256;

    qsizetype ringEnd(qsizetype first) const
    {
        qsizetype last = first + 1;
        while (m_plan.steps.at(last).action != BatchPlan::Action::StepIn)
            ++last;
        return last;
    }

    void renameOne(qsizetype row)
    {
        if (const qsizetype holder = m_plan.holders.at(row);
            holder >= 0 && m_ends.at(holder).state == RowEnd::Failed) {
            fail(row, rowFailure(Reason::WaitsForRow, holder));
            return;
        }
        m_moves.read(row, m_oldPath, m_newPath);
        const bool later = looksLater(m_oldPath, m_newPath);
        if (!later)
            settle();
        if (const std::optional<Failure> failure = move(m_oldPath, m_newPath, m_oldPath, later))
            fail(row, *failure);
        else
            m_ends[row] = {RowEnd::Done, {}};
        if (later)
            m_unconfirmed.append({row, m_oldPath, m_newPath});
        else if (m_ends.at(row).state == RowEnd::Done)
            tellMoved(m_oldPath, m_newPath);
        if (m_unconfirmed.size() >= rowsPerLook)
            settle();
    }

    // A row renamed inside its own directory, the one of the rows renamed
    // since the last look, may leave the look to the next one.
    bool looksLater(const QString &oldPath, const QString &newPath) const
    {
        const qsizetype fileStart = oldPath.lastIndexOf(separator()) + 1;
        const QStringView directory = QStringView(oldPath).first(fileStart);
        if (fileStart == 0 || fileStart == oldPath.size() || !newPath.startsWith(directory) ||
            newPath.indexOf(separator(), fileStart) >= 0)
            return false;
        if (m_unconfirmed.isEmpty())
            return true;
        const QString &last = m_unconfirmed.constLast().from;
        return last.lastIndexOf(separator()) + 1 == fileStart && last.startsWith(directory);
    }

    // The look for the rows renamed since the last. Where the directory's
    // name no longer stands for the directory they were renamed in, each of
    // them goes back, the latest first, and is tried again as if the look
    // had been made before it: it then finds the directory by its path, or
    // fails for the link there. An entry that cannot go back stays renamed.
    void settle()
    {
        if (m_unconfirmed.isEmpty())
            return;
        if (m_batch.confirm()) {
            for (const Moved &entry : std::as_const(m_unconfirmed)) {
                if (m_ends.at(entry.row).state == RowEnd::Done)
                    tellMoved(entry.from, entry.to);
            }
            m_unconfirmed.resize(0);
            return;
        }
        const QList<Moved> unconfirmed = std::exchange(m_unconfirmed, {});
        QList<qsizetype> again;
        for (auto entry = unconfirmed.crbegin(); entry != unconfirmed.crend(); ++entry) {
            if (m_ends.at(entry->row).state == RowEnd::Done &&
                m_batch.takeBack(entry->from, entry->to))
                tellMoved(entry->from, entry->to);
            else
                again.prepend(entry->row);
        }
        for (const qsizetype row : std::as_const(again)) {
            m_ends[row] = {};
            renameOne(row);
        }
    }

    // The ring's first entry steps aside, the others follow round, and the
    // first steps in last. Where a step fails, the steps made are taken
    // back, the latest first, and every entry of the ring is where it was.
    void renameRing(qsizetype first, qsizetype last)
    {
        const qsizetype aside = m_plan.steps.at(first).row;
        QString oldPath, newPath;
        m_moves.read(aside, oldPath, newPath);
        QString temporaryPath;
        std::optional<Failure> failure = stepAside(oldPath, temporaryPath);
        if (failure) {
            failRing(first, last, aside, *failure);
            return;
        }
        QList<Moved> moved;
        qsizetype failed = -1;
        for (qsizetype at = first + 1; at < last && !failure; ++at) {
            const qsizetype row = m_plan.steps.at(at).row;
            m_moves.read(row, m_oldPath, m_newPath);
            failure = move(m_oldPath, m_newPath);
            if (failure)
                failed = row;
            else
                moved.append({row, m_oldPath, m_newPath});
        }
        if (!failure) {
            failure = move(temporaryPath, newPath, oldPath);
            if (!failure) {
                for (qsizetype at = first; at < last; ++at)
                    m_ends[m_plan.steps.at(at).row] = {RowEnd::Done, {}};
                for (const Moved &entry : moved)
                    tellMoved(entry.from, entry.to);
                tellMoved(oldPath, newPath);
                return;
            }
            failed = aside;
        }
        failRing(first, last, failed, *failure);
        takeBack(moved);
        if (m_batch.step(temporaryPath, oldPath))
            stranded(m_ends[aside].failure, temporaryPath, separator());
    }

    // The first of the temporary names beside the entry that is free.
    std::optional<Failure> stepAside(const QString &oldPath, QString &temporaryPath)
    {
        const PathParts parts = PathParts::of(oldPath, separator());
        std::optional<Failure> failure;
        for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
            temporaryPath = parts.directory(oldPath).toString().append(
                temporaryName(parts.fileName(oldPath), attempt));
            failure = move(oldPath, temporaryPath);
            if (!failure || failure->reason != Reason::Exists)
                break;
        }
        return failure;
    }

    // Each entry the ring moved goes back to its old name; one that cannot
    // stays where its row put it, renamed.
    void takeBack(const QList<Moved> &moved)
    {
        for (auto entry = moved.crbegin(); entry != moved.crend(); ++entry) {
            if (m_batch.step(entry->to, entry->from)) {
                m_ends[entry->row] = {RowEnd::Done, {}};
                tellMoved(entry->from, entry->to);
            }
        }
    }

    // The row that failed with its reason, every other row of the ring with
    // the row that keeps its name.
    void failRing(qsizetype first, qsizetype last, qsizetype failed, const Failure &failure)
    {
        for (qsizetype at = first; at < last; ++at) {
            const qsizetype row = m_plan.steps.at(at).row;
            fail(row, rowFailure(Reason::WaitsForRow, m_plan.holders.at(row)));
        }
        fail(failed, failure);
    }

    // The rename of one step, its failure told as the row would tell it.
    std::optional<Failure> move(const QString &from, const QString &to)
    {
        return move(from, to, from);
    }
    std::optional<Failure> move(const QString &from, const QString &to, const QString &listedPath,
                                bool lookLater = false)
    {
        std::optional<Failure> failure =
            lookLater ? m_batch.stepLookingLater(from, to) : m_batch.step(from, to);
        if (failure)
            failure = m_batch.explained(std::move(*failure), listedPath,
                                        newNameOf(listedPath, to, separator()));
        return failure;
    }

    void fail(qsizetype row, const Failure &failure) { m_ends[row] = {RowEnd::Failed, failure}; }
    void tellMoved(const QString &from, const QString &to) const
    {
        if (m_batch.m_moved)
            m_batch.m_moved(from, to);
    }
    QChar separator() const { return m_batch.m_separator; }

    BatchRename &m_batch;
    const MoveRows &m_moves;
    const BatchPlan &m_plan;
    QList<RowEnd> &m_ends;
    QString m_oldPath, m_newPath; // reused, so that a row costs no allocation of its own
    QList<Moved> m_unconfirmed;   // rows renamed since the last look, in order
};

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
        failure = Failure{plan.invalid, {}, nameFaultText(plan.invalid, newName, plan.rules)};
        break;
    case RenamePlan::Try:
        failure = step(oldPath, m_newPath);
        if (failure)
            failure = explained(std::move(*failure), oldPath, newName);
        break;
    }
    if (failure && countFailure())
        m_listed.append({oldPath, newName, failure->text});
    return failure;
}

QList<BatchRename::RowEnd> BatchRename::renameAll(const RenameRows &rows, const Progress &progress)
{
    QList<RowEnd> ends(rows.count);
    QString newName;
    const auto read = [&](qsizetype row, QString &oldPath, QString &newPath) {
        oldPath = rows.path(row);
        newName.resize(0);
        rows.appendNewName(row, newName);
        switch (const RenamePlan plan = planRename(oldPath, newName, m_separator, newPath, m_rules);
                plan.kind) {
        case RenamePlan::Skip:
        case RenamePlan::Unchanged:
            ends[row] = {RowEnd::Done, {}};
            return false;
        case RenamePlan::Invalid:
            ends[row] = {RowEnd::Failed,
                         {plan.invalid, {}, nameFaultText(plan.invalid, newName, plan.rules)}};
            return false;
        case RenamePlan::Try:
            break;
        }
        return true;
    };
    moveAll({rows.count, read, {}}, ends, progress);
    // A batch stopped midway reports on the rows it came to.
    m_rowCount += std::count_if(ends.cbegin(), ends.cend(),
                                [](const RowEnd &end) { return end.state != RowEnd::NotTried; });
    for (qsizetype row = 0; row < rows.count; ++row) {
        if (ends.at(row).state == RowEnd::Failed && countFailure()) {
            newName.resize(0);
            rows.appendNewName(row, newName);
            m_listed.append({rows.path(row), newName, ends.at(row).failure.text});
        }
    }
    return ends;
}

void BatchRename::moveAll(const MoveRows &moves, QList<RowEnd> &ends, const Progress &progress)
{
    MoveRows compared = moves;
    if (!compared.foldsCase)
        compared.foldsCase = caseFolding(m_rules, m_separator);
    const BatchPlan plan = planBatch(compared);
    const auto planned = std::count_if(plan.steps.cbegin(), plan.steps.cend(), [](const auto &s) {
        return s.action != BatchPlan::Action::StepIn;
    });
    Run(*this, moves, plan, ends).go(moves.count - planned, progress);
}

QList<BatchRename::RowEnd> BatchRename::moveAllReported(const MoveRows &moves,
                                                        const Progress &progress)
{
    QList<RowEnd> ends(moves.count);
    moveAll(moves, ends, progress);
    m_rowCount += moves.count;
    QString oldPath, newPath;
    for (qsizetype row = 0; row < moves.count; ++row) {
        if (ends.at(row).state == RowEnd::Failed && countFailure()) {
            moves.read(row, oldPath, newPath);
            m_listed.append({oldPath, newNameOf(oldPath, newPath, m_separator).toString(),
                             ends.at(row).failure.text});
        }
    }
    return ends;
}

std::optional<Failure> BatchRename::step(const QString &from, const QString &to)
{
    return m_step ? m_step(from, to) : m_renamer.rename(from, to);
}

// A test's step has no directory to look at.
std::optional<Failure> BatchRename::stepLookingLater(const QString &from, const QString &to)
{
    return m_step ? m_step(from, to) : m_renamer.renameLookingLater(from, to);
}

bool BatchRename::confirm()
{
    return m_step || m_renamer.confirm();
}

std::optional<Failure> BatchRename::takeBack(const QString &from, const QString &to)
{
    return m_step ? m_step(to, from) : m_renamer.takeBack(from, to);
}

// The system says "no such entry" whether the entry or a folder of the new
// name is missing, "invalid" for a directory into itself, and "a link" without
// saying which folder is one: told as the check foretold them, the failure
// box and the tooltip agree.
Failure BatchRename::explained(Failure failure, QStringView oldPath, QStringView newName) const
{
    const std::optional<Reason> reason = failure.reason;
    if (!failure.error || !reason || failure.text != reasonText(*reason))
        return failure; // it says more already: where the entry is now
    SystemDisk disk;
    if (reason == Reason::NameNotAllowed && leadsIntoItself(oldPath, newName, m_separator) &&
        disk.kind(oldPath.toString()) == RenameDisk::Kind::Directory)
        failure = Failure::because(Reason::IntoItself, failure.error);
    if (reason == Reason::LinkInTheWay ||
        (reason == Reason::Gone && disk.kind(oldPath.toString()) != RenameDisk::Kind::None)) {
        const QStringView directory = PathParts::of(oldPath, m_separator).directory(oldPath);
        for (qsizetype end = nextSeparator(newName, 0, m_separator); end > 0;
             end = nextSeparator(newName, end + 1, m_separator)) {
            const QStringView folder = newName.first(end);
            const QString folderPath = directory.toString().append(folder);
            if (disk.kind(folderPath) == RenameDisk::Kind::Link) {
                failure = Failure::because(Reason::LinkedFolder, folder.toString(), failure.error);
                break;
            }
            if (!disk.isDirectory(folderPath)) {
                failure = Failure::because(Reason::FolderMissing, folder.toString(), failure.error);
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

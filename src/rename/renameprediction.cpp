// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renameprediction.h"

#include "rename/batchplan.h"
#include "rename/pathparts.h"
#include "rename/renameplan.h"
#include "rename/temporaryname.h"

namespace {

// The first length characters of path as a key, without a copy.
QString prefixKey(const QString &path, qsizetype length)
{
    return QString::fromRawData(path.constData(), length);
}

} // namespace

// The checks run in the order the system makes them, so that a row failing
// for two reasons gets the one the rename will give: the entry's folder, the
// folders in the new name, another or a read-only file system, the entry
// itself, the new name's length, the target, whether a directory would go
// into itself, and last the user's permission.
RenameOutcome RenamePrediction::predictRow(const QString &oldPath, const QString &newName)
{
    const qsizetype row = m_row++;
    QString newPath;
    if (const std::optional<RenameOutcome> untried = planOf(oldPath, newName, newPath))
        return *untried;
    return predictMove(row, oldPath, newName, newPath);
}

// The outcome of a row its names decide alone; nothing for a row to try,
// whose new path is then in newPath.
std::optional<RenameOutcome> RenamePrediction::planOf(const QString &oldPath,
                                                      const QString &newName, QString &newPath)
{
    switch (const RenamePlan plan = planRename(oldPath, newName, m_separator, newPath, m_rules);
            plan.kind) {
    case RenamePlan::Skip:
        return RenameOutcome::Skipped;
    case RenamePlan::Unchanged:
        return RenameOutcome::Unchanged;
    case RenamePlan::Invalid:
        return RenameOutcome::invalid(plan.invalid, plan.rules);
    case RenamePlan::Try:
        break;
    }
    return std::nullopt;
}

// One move of the row's entry, as the next step of the batch.
RenameOutcome RenamePrediction::predictMove(qsizetype row, const QString &oldPath,
                                            QStringView newName, const QString &newPath)
{
    const qsizetype step = m_step++;
    const PathParts parts = PathParts::of(oldPath, m_separator);
    const QStringView fileName = parts.fileName(oldPath);
    const QStringView directory = parts.directory(oldPath);
    const qsizetype lastPart = lastSeparator(newName, m_separator) + 1;
    // Without folders in the new name, a missing folder of the entry shows as
    // a missing entry just the same.
    if (lastPart > 0) {
        if (const Found folder = findFolder(oldPath, directory.size(), step); !isDirectory(folder))
            return RenameOutcome::byRow(RenameOutcome::Gone, folder.row);
    }
    if (const RenameOutcome folders = checkFolders(directory, newPath, lastPart, step);
        folders.fails())
        return folders;
    const QStringView folder = targetFolder(directory, newPath, lastPart, step);
    if (const std::optional<Reason> refusal = m_disk.mountRefusal(directory, folder))
        return RenameOutcome::refused(*refusal);
    const Found entry = find(oldPath, step);
    if (entry.kind == RenameDisk::Kind::None)
        return RenameOutcome::byRow(RenameOutcome::Gone, entry.row);
    if (!m_disk.fitsName(directory, newName.sliced(lastPart)))
        return RenameOutcome::NameTooLong;
    if (const RenameOutcome target =
            checkTarget(entry, oldPath, fileName, newPath, newName.size(), step);
        target.fails())
        return target;
    if (entry.kind == RenameDisk::Kind::Directory && leadsIntoItself(oldPath, newName, m_separator))
        return RenameOutcome::IntoItself;
    std::optional<Reason> refusal = m_disk.writeRefusal(directory, oldPath);
    if (!refusal && folder != directory)
        refusal = m_disk.writeRefusal(folder, QString());
    if (refusal)
        return RenameOutcome::refused(*refusal);

    addChange(oldPath, {step, row, -1, false, entry.kind, QString()});
    addChange(newPath, {step, row, -1, true, entry.kind, oldPath});
    return RenameOutcome::Renamed;
}

// The entry's folder: the first length characters of path, its separator
// included. The rows of one folder come one after another, so its answer is
// kept until a directory changes somewhere.
RenamePrediction::Found RenamePrediction::findFolder(const QString &path, qsizetype length,
                                                     qsizetype before)
{
    if (length <= 1) // the current directory or the root
        return {RenameDisk::Kind::Directory, -1, QString()};
    const QStringView folder = QStringView(path).first(length - 1);
    if (folder != m_lastFolder || m_lastFolderTreeChanges != m_treeChangeCount) {
        m_lastFolder = folder.toString();
        m_lastFolderTreeChanges = m_treeChangeCount;
        m_lastFolderFound = find(m_lastFolder, before);
    }
    return m_lastFolderFound;
}

// Each folder the new name leads through must be there, a real folder and no
// link, and fit the name limit.
RenameOutcome RenamePrediction::checkFolders(QStringView directory, const QString &newPath,
                                             qsizetype lastPart, qsizetype before)
{
    const QStringView newName = QStringView(newPath).sliced(directory.size());
    for (qsizetype start = 0, end = 0; start < lastPart; start = end + 1) {
        end = nextSeparator(newName, start, m_separator);
        if (!m_disk.fitsName(directory, newName.sliced(start, end - start)))
            return RenameOutcome::NameTooLong;
        const Found folder = find(prefixKey(newPath, directory.size() + end), before);
        // The rename opens each folder without following a link.
        if (folder.kind == RenameDisk::Kind::Link)
            return RenameOutcome::linkedFolder(end);
        if (!isDirectory(folder))
            return RenameOutcome::missingFolder(end);
    }
    return RenameOutcome::Renamed;
}

// The folder the new name goes into, as far as the disk has it: one that the
// rows so far made or moved is not there yet, and the entry's folder stands
// in for it.
QStringView RenamePrediction::targetFolder(QStringView directory, const QString &newPath,
                                           qsizetype lastPart, qsizetype before)
{
    if (lastPart == 0 || find(prefixKey(newPath, directory.size() + lastPart - 1), before).row >= 0)
        return directory;
    return QStringView(newPath).first(directory.size() + lastPart);
}

RenameOutcome RenamePrediction::checkTarget(const Found &entry, const QString &oldPath,
                                            QStringView fileName, const QString &newPath,
                                            qsizetype newNameSize, qsizetype before)
{
    const Found target = find(newPath, before);
    if (target.kind == RenameDisk::Kind::None)
        return RenameOutcome::Renamed;
    // An entry an earlier row put here, renamed in other letter case where
    // both spellings are one name: the target is the entry itself.
    if (target.row >= 0 && changeKey(oldPath) == changeKey(newPath))
        return RenameOutcome::Renamed;
    if (target.row >= 0)
        return RenameOutcome::byRow(RenameOutcome::TakenByEarlierRow, target.row);
    return isOtherSpelling(entry, fileName, target, newNameSize) ? RenameOutcome::Renamed
                                                                 : RenameOutcome::TargetExists;
}

// A file system that takes both spellings for one name finds the entry itself
// under its new spelling, while its folder holds no entry spelt exactly so:
// the rename then goes through a temporary name and succeeds.
bool RenamePrediction::isOtherSpelling(const Found &entry, QStringView fileName,
                                       const Found &target, qsizetype newNameSize)
{
    if (entry.diskPath.isEmpty() || target.diskPath.isEmpty())
        return false;
    const QStringView folder = QStringView(entry.diskPath).chopped(fileName.size());
    const QStringView targetFolder = QStringView(target.diskPath).chopped(newNameSize);
    const QStringView newName = QStringView(target.diskPath).sliced(targetFolder.size());
    return folder == targetFolder && fileName.compare(newName, Qt::CaseInsensitive) == 0 &&
           !m_disk.holdsExactly(folder, newName);
}

bool RenamePrediction::isDirectory(const Found &found)
{
    if (found.kind == RenameDisk::Kind::Link && !found.diskPath.isEmpty())
        return m_disk.isDirectory(found.diskPath);
    return found.kind == RenameDisk::Kind::Directory;
}

// The latest change of the rows before `before` at path or at a folder above
// it decides; where none is, the disk does.
RenamePrediction::Found RenamePrediction::find(const QString &path, qsizetype before)
{
    const Change *latest = nullptr;
    qsizetype at = 0;
    const auto consider = [&](const QString &key) {
        const Change *change = latestChange(key, before);
        if (change && (!latest || change->step > latest->step)) {
            latest = change;
            at = key.size();
        }
    };
    if (!m_latest.isEmpty())
        consider(changeKey(path));
    if (!m_treeChanges.isEmpty()) {
        for (qsizetype end = nextSeparator(path, 1, m_separator); end > 0;
             end = nextSeparator(path, end + 1, m_separator)) {
            if (const QString key = changeKey(prefixKey(path, end)); m_treeChanges.contains(key))
                consider(key);
        }
    }
    if (!latest)
        return {m_disk.kind(path), -1, path};
    if (!latest->arrived)
        return {RenameDisk::Kind::None, latest->row, QString()};
    if (at == path.size())
        return {latest->kind, latest->row, QString()};
    // Below a directory that arrived: look where it came from, as it was then.
    return find(QString(latest->from).append(QStringView(path).sliced(at)), latest->step);
}

const RenamePrediction::Change *RenamePrediction::latestChange(const QString &path,
                                                               qsizetype before) const
{
    qsizetype index = m_latest.value(path, -1);
    while (index >= 0 && m_changes.at(index).step >= before)
        index = m_changes.at(index).previous;
    return index >= 0 ? &m_changes.at(index) : nullptr;
}

void RenamePrediction::addChange(const QString &path, Change change)
{
    const QString key = changeKey(path);
    change.previous = m_latest.value(key, -1);
    m_changes.append(change);
    m_latest.insert(key, m_changes.size() - 1);
    if (m_ring)
        m_ring->paths.append(key);
    if (change.kind != RenameDisk::Kind::File) {
        m_treeChanges.insert(key);
        ++m_treeChangeCount;
    }
}

void RenamePrediction::predictPlan(const BatchPlan &plan, const RowReader &read,
                                   QList<RenameOutcome> &outcomes,
                                   const std::function<bool()> &stop)
{
    // Each step leaves a path and reaches one: room for them all at once
    // spares the table growing over and over through a long batch.
    m_changes.reserve(m_changes.size() + 2 * plan.steps.size());
    m_latest.reserve(m_latest.size() + 2 * plan.steps.size());
    // Whatever was foretold for the rows in another order, none has failed yet.
    for (const BatchPlan::Step &step : plan.steps)
        outcomes[step.row] = RenameOutcome::Renamed;
    for (qsizetype at = 0; at < plan.steps.size(); ++at) {
        if (stop && at % 256 == 0 && stop())
            return;
        const BatchPlan::Step &step = plan.steps.at(at);
        if (step.action == BatchPlan::Action::StepAside)
            at = predictRing(at, plan, read, outcomes);
        else
            outcomes[step.row] = predictStep(step.row, plan, read, outcomes);
    }
}

// A row in its turn. Where the entry holding its name fails, the batch does
// not try it: the name stays with that row. Where the name is held on the
// disk by a listed entry that stays, the row is told so.
RenameOutcome RenamePrediction::predictStep(qsizetype row, const BatchPlan &plan,
                                            const RowReader &read,
                                            const QList<RenameOutcome> &outcomes)
{
    const qsizetype holder = plan.holders.at(row);
    if (holder >= 0 && outcomes.at(holder).fails())
        return RenameOutcome::byRow(RenameOutcome::KeptByRow, holder);
    QString oldPath, newName, newPath;
    read(row, oldPath, newName);
    planRename(oldPath, newName, m_separator, newPath, m_rules);
    const RenameOutcome outcome = predictMove(row, oldPath, newName, newPath);
    if (holder >= 0 && outcome.kind() == RenameOutcome::TargetExists)
        return RenameOutcome::byRow(RenameOutcome::KeptByRow, holder);
    return outcome;
}

// A ring from its first step, the entry stepping aside, to its last, the
// same entry stepping in: where every step succeeds every row is renamed;
// where one fails, every entry of the ring goes back to its own name, and
// the other rows are kept from the names their holders keep. Answers where
// the ring ends in the plan's steps.
qsizetype RenamePrediction::predictRing(qsizetype first, const BatchPlan &plan,
                                        const RowReader &read, QList<RenameOutcome> &outcomes)
{
    qsizetype last = first + 1;
    while (plan.steps.at(last).action != BatchPlan::Action::StepIn)
        ++last;
    const qsizetype aside = plan.steps.at(first).row;
    QString oldPath, newName, newPath;
    read(aside, oldPath, newName);
    planRename(oldPath, newName, m_separator, newPath, m_rules);
    m_ring = Ring{m_changes.size(), {}};
    const QString temporaryPath = freeTemporaryPath(oldPath);
    const QStringView temporary =
        QStringView(temporaryPath).sliced(PathParts::of(oldPath, m_separator).fileStart);
    qsizetype failed = aside;
    RenameOutcome outcome = predictMove(aside, oldPath, temporary, temporaryPath);
    for (qsizetype at = first + 1; at < last && !outcome.fails(); ++at) {
        failed = plan.steps.at(at).row;
        outcome = predictStep(failed, plan, read, outcomes);
    }
    if (!outcome.fails()) {
        failed = aside;
        outcome = predictMove(aside, temporaryPath, newName, newPath);
    }
    for (qsizetype at = first; at < last; ++at) {
        const qsizetype row = plan.steps.at(at).row;
        outcomes[row] = RenameOutcome::byRow(RenameOutcome::KeptByRow, plan.holders.at(row));
    }
    if (outcome.fails()) {
        takeBackRing();
        outcomes[failed] = outcome;
    } else {
        for (qsizetype at = first; at < last; ++at)
            outcomes[plan.steps.at(at).row] = RenameOutcome::Renamed;
    }
    m_ring.reset();
    return last;
}

// The first of the temporary names beside the entry that nothing holds.
QString RenamePrediction::freeTemporaryPath(const QString &oldPath)
{
    const PathParts parts = PathParts::of(oldPath, m_separator);
    QString path;
    for (int attempt = 0;; ++attempt) {
        path = parts.directory(oldPath).toString().append(
            temporaryName(parts.fileName(oldPath), attempt));
        if (find(path, m_step).kind == RenameDisk::Kind::None)
            return path;
    }
}

// The ring's changes go, the latest first, as if its steps had never been.
void RenamePrediction::takeBackRing()
{
    for (qsizetype at = m_changes.size() - 1; at >= m_ring->firstChange; --at) {
        const QString &path = m_ring->paths.at(at - m_ring->firstChange);
        if (const qsizetype previous = m_changes.at(at).previous; previous >= 0)
            m_latest.insert(path, previous);
        else
            m_latest.remove(path);
    }
    m_changes.resize(m_ring->firstChange);
    ++m_treeChangeCount; // a folder found during the ring may be back where it was
}

// Where the file system takes both spellings of a name for one, the rows meet
// each other's names in any spelling: the changes there are kept under the
// path folded. Simple case folding keeps the length, so a key's prefixes are
// the path's.
QString RenamePrediction::changeKey(const QString &path)
{
    const QStringView directory = PathParts::of(path, m_separator).directory(path);
    return foldsCase(m_rules(directory)) ? path.toCaseFolded() : path;
}

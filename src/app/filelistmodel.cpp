// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filelistmodel.h"

#include "app/collationorder.h"
#include "common/pathbytes.h"
#include "rename/pathparts.h"

#include <QApplication>
#include <QColor>
#include <QLocale>
#include <QStyle>

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

QCollator makeCollator()
{
    // Under the C locale Qt's collator ignores numeric mode and compares
    // code points, which would put IMG_10 before IMG_2; fall back to a real
    // locale there so the natural order holds on every machine.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::German, QLocale::Germany);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// The roles a row's mark is told through.
const QList<int> markRoles = {Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole,
                              Qt::BackgroundRole};

// A tint rather than a text colour: it reads on light and dark palettes
// alike, and under the selection's own colour.
QColor markTint()
{
    return QColor(255, 0, 0, 48);
}

} // namespace

FileListModel::FileListModel(QChar separator, QObject *parent)
    : QAbstractTableModel(parent), m_separator(separator), m_collator(makeCollator())
{
    // Before any view hears of it: the marks line up with the rows again.
    connect(this, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { dropOutcomes(first, last); });
    // A command line split by xargs comes start after start; a second is
    // long enough for the next one, and the keys are given back after it.
    m_sortKeysKept.setSingleShot(true);
    m_sortKeysKept.setInterval(1000);
    connect(&m_sortKeysKept, &QTimer::timeout, this, [this] { m_sortKeys.clear(); });
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return index.column() == NewNameColumn ? markData(index.row(), role) : QVariant();
    // A byte of a name that is not UTF-8 is shown as U+FFFD; the row keeps it.
    return PathBytes::displayed(index.column() == PathColumn ? path(index.row())
                                                             : newName(index.row()));
}

// The warning, the reason as tooltip and, for screen readers, as the row's
// description; the row's text stays the name, as copied and exported.
QVariant FileListModel::markData(qsizetype row, int role) const
{
    if (!fails(row))
        return {};
    switch (role) {
    case Qt::DecorationRole:
        if (m_markIcon.isNull())
            m_markIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return m_markIcon;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (const auto refused = m_refusals.constFind(row); refused != m_refusals.cend())
            return PathBytes::displayed(*refused);
        return PathBytes::displayed(m_outcomes[row].reason(newName(row)));
    case Qt::BackgroundRole:
        return markTint();
    default:
        return {};
    }
}

QString FileListModel::path(qsizetype row) const
{
    const Row &entry = m_rows.at(row);
    return m_folders.path(entry.folder, nameOf(entry));
}

QStringView FileListModel::pathInto(const Row &entry, QString &out) const
{
    out.resize(0); // keeps the room it has
    out += m_folders.at(entry.folder);
    out += nameOf(entry);
    return out;
}

QString FileListModel::newName(qsizetype row) const
{
    QString name;
    appendNewName(row, name);
    return name;
}

void FileListModel::appendNewName(qsizetype row, QString &out) const
{
    appendNameOf(nameOf(m_rows.at(row)), row, m_preview, m_keptNames, out);
}

void FileListModel::appendNameOf(QStringView name, qsizetype row,
                                 const std::optional<PreviewRun> &run,
                                 const QList<QString> &keptNames, QString &out)
{
    if (run)
        run->appendNewNameOfFile(name, row, out);
    else if (keptNames.isEmpty() || keptNames.at(row).isNull())
        out += name;
    else
        out += keptNames.at(row);
}

void FileListModel::updateNames(const PreviewRun &run)
{
    if (!run.writesRows())
        return;
    const bool sameNames = m_preview && *m_preview == run;
    m_preview = run;
    m_keptNames = {}; // the run names every row: the names kept before are read no more
    // The marks stay until the check of the new names replaces them; their
    // reasons name the row's name, so they are told again too.
    QList<int> roles = {Qt::DisplayRole, Qt::AccessibleTextRole};
    const bool hadRefusals = !m_refusals.isEmpty();
    if (!sameNames)
        m_refusals.clear(); // the disk gave them for the names it was given
    if (!sameNames && (!m_outcomes.isEmpty() || hadRefusals))
        roles += markRoles;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, NewNameColumn), index(int(m_rows.size() - 1), NewNameColumn),
                         roles);
}

RenameRows FileListModel::snapshot() const
{
    return {m_rows.size(),
            [rows = m_rows, folders = m_folders, names = m_names](qsizetype row) {
                const Row &entry = rows.at(row);
                return folders.path(entry.folder, nameIn(names, entry));
            },
            [rows = m_rows, names = m_names, run = m_preview, kept = m_keptNames](qsizetype row,
                                                                                  QString &out) {
                appendNameOf(nameIn(names, rows.at(row)), row, run, kept, out);
            }};
}

void FileListModel::showOutcomes(const QList<RenameOutcome> &outcomes)
{
    if (outcomes.size() != m_rows.size() || m_rows.isEmpty())
        return; // foretold for other rows
    m_outcomes = outcomes;
    emit dataChanged(index(0, NewNameColumn), index(int(m_rows.size() - 1), NewNameColumn),
                     markRoles);
}

void FileListModel::showRefusals(const QHash<qsizetype, QString> &reasons)
{
    m_refusals = reasons;
    m_outcomes.clear(); // foretold before the batch changed the disk
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, NewNameColumn), index(int(m_rows.size() - 1), NewNameColumn),
                         markRoles);
}

qsizetype FileListModel::nextFailingRow(qsizetype after) const
{
    if (m_outcomes.isEmpty() && m_refusals.isEmpty())
        return -1;
    const qsizetype count = m_rows.size();
    for (qsizetype step = 1; step <= count; ++step) {
        const qsizetype row = (after + step) % count;
        if (fails(row))
            return row;
    }
    return -1;
}

// Rows about to be listed keep their plain names until the next run, and the
// rows already listed keep the names the last run gave them at the index
// they had then: so the run's names are stored before the rows move.
void FileListModel::keepPreviewNames()
{
    if (!m_preview)
        return;
    m_keptNames.resize(m_rows.size());
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        m_keptNames[row] = m_preview->newName(nameOf(m_rows[row]), row);
    m_preview.reset();
}

bool FileListModel::lessThan(const QString &a, const QString &b) const
{
    const int order = m_collator.compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

QList<qsizetype> FileListModel::sortedOrder(const PathBatch &paths, CollationKeys *keys) const
{
    return collationOrder(
        m_collator, paths.size(),
        [&paths](qsizetype i, QString &scratch) {
            scratch.resize(0);
            scratch += paths.folder(i);
            scratch += paths.name(i);
            return QStringView(scratch);
        },
        0, keys);
}

void FileListModel::appendRow(quint32 folder, QStringView name)
{
    m_rows.append(Row{m_names.size(), quint32(name.size()), folder});
    m_names += name;
}

// Each file name is copied in list order, in the memory the sort keys just
// gave back: rename and export, which walk the rows in order, read memory in
// order instead of jumping about (twice as fast at 100,000 rows). A batch
// taken apart at another separator than the list's (only tests do that) is
// taken apart again.
void FileListModel::appendRows(const PathBatch &paths, const QList<qsizetype> &order)
{
    qsizetype nameLength = 0;
    for (qsizetype i = 0; i < paths.size(); ++i)
        nameLength += paths.name(i).size();
    const qsizetype needed = m_names.size() + nameLength;
    if (m_names.capacity() < needed)
        m_names.reserve(std::max(needed, m_names.size() + m_names.size() / 2));
    m_rows.reserve(m_rows.size() + paths.size());
    if (m_separator == PathBatch::separator()) {
        QList<qint64> folderOf(paths.folders().size(), -1);
        for (qsizetype i : order) {
            qint64 &folder = folderOf[paths.folderIndex(i)];
            if (folder < 0)
                folder = m_folders.indexOf(paths.folder(i));
            appendRow(quint32(folder), paths.name(i));
        }
    } else {
        for (qsizetype i : order) {
            const QString path = paths.at(i);
            const qsizetype nameStart = lastSeparator(path, m_separator) + 1;
            appendRow(m_folders.indexOf(QStringView(path).first(nameStart)),
                      QStringView(path).sliced(nameStart));
        }
    }
    if (!m_keptNames.isEmpty())
        m_keptNames.resize(m_rows.size());
}

void FileListModel::addRows(const PathBatch &paths, Arrival arrival)
{
    if (paths.isEmpty())
        return;
    keepPreviewNames();
    const bool inASeries = arrival == Arrival::InASeries;
    CollationKeys batchKeys;
    const QList<qsizetype> order = sortedOrder(paths, inASeries ? &batchKeys : nullptr);
    const qsizetype oldCount = m_rows.size();
    // The keys of the rows listed before are there only if they came in the
    // same series.
    if (inASeries && m_sortKeys.size() == oldCount)
        m_sortKeys.append(std::move(batchKeys));
    else
        m_sortKeys.clear();
    beginInsertRows({}, int(oldCount), int(oldCount + paths.size() - 1));
    appendRows(paths, order);
    // Until the next check the new rows are unmarked; the old keep theirs.
    if (!m_outcomes.isEmpty())
        m_outcomes.resize(m_rows.size());
    endInsertRows();
    if (oldCount > 0)
        mergeAppended(oldCount, inASeries ? &m_sortKeys : nullptr);
    if (inASeries)
        m_sortKeysKept.start();
    else
        m_sortKeys.clear();
}

// Where each row goes when the new rows, appended in their own order, are
// merged in: the rows' indexes in their merged order. A new row equal to an
// old one goes after it, as a fresh add to a sorted list. keys, while a
// series arrives, are the rows' kept sort keys, which follow the new order; a
// batch alone keeps none, and its merge makes them only for itself.
QList<qsizetype> FileListModel::mergedOrder(qsizetype oldCount, CollationKeys *keys) const
{
    const qsizetype count = m_rows.size();
    // Binary search for each new row keeps a small drop into a long list at
    // O(m log n) comparisons; a large one costs less merged by sort keys,
    // one made per row, and so does any once the keys are kept.
    if ((keys && keys->size() == count) ||
        (count - oldCount) * qsizetype(std::bit_width(quint64(oldCount))) > count) {
        return collationOrder(
            m_collator, count,
            [this](qsizetype i, QString &scratch) { return pathInto(m_rows[i], scratch); },
            oldCount, keys);
    }
    QString first, second;
    const auto before = [&](qsizetype a, qsizetype b) {
        const QStringView pathA = pathInto(m_rows[a], first);
        const QStringView pathB = pathInto(m_rows[b], second);
        const int order = m_collator.compare(pathA, pathB);
        return order != 0 ? order < 0 : pathA < pathB;
    };
    QList<qsizetype> order;
    order.reserve(count);
    QList<qsizetype> oldRows(oldCount);
    std::iota(oldRows.begin(), oldRows.end(), qsizetype(0));
    auto oldAt = oldRows.cbegin();
    for (qsizetype newAt = oldCount; newAt < count; ++newAt) {
        const auto stop = std::upper_bound(oldAt, oldRows.cend(), newAt, before);
        order.append(oldAt, stop);
        oldAt = stop;
        order.append(newAt);
    }
    order.append(oldAt, oldRows.cend());
    return order;
}

// The new rows were appended in their own order; merge them into place as one
// layout change, so selections and scroll positions follow their rows.
void FileListModel::mergeAppended(qsizetype oldCount, CollationKeys *keys)
{
    QString first, second;
    const QStringView lastOld = pathInto(m_rows[oldCount - 1], first);
    const QStringView firstNew = pathInto(m_rows[oldCount], second);
    const int byCollator = m_collator.compare(firstNew, lastOld);
    if (byCollator > 0 || (byCollator == 0 && !(firstNew < lastOld)))
        return; // already in order: everything new sorts after the old rows

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QList<qsizetype> order = mergedOrder(oldCount, keys);
    // Where each row ends up, so that persistent indexes can follow it.
    QList<qsizetype> destination(m_rows.size());
    QList<Row> merged;
    merged.reserve(m_rows.size());
    QList<QString> mergedNames;
    mergedNames.reserve(m_keptNames.size());
    for (qsizetype from : order) {
        destination[from] = merged.size();
        merged.append(m_rows[from]);
        if (!m_keptNames.isEmpty())
            mergedNames.append(std::move(m_keptNames[from]));
    }
    m_rows = std::move(merged);
    m_keptNames = std::move(mergedNames);
    moveOutcomes(destination);

    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex &index : persistent)
        moved.append(this->index(int(destination[index.row()]), index.column()));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// A single row (a Delete) is removed as such, so that the views keep their
// place; more rows (after a batch, 100,000 may leave at once) go in one reset,
// and the views lay out what is left once. The marks go with their rows until
// the next check.
void FileListModel::removeRowsAt(const QList<qsizetype> &rows)
{
    if (rows.isEmpty())
        return;
    m_sortKeys.clear();
    const bool oneRow = rows.size() == 1;
    if (oneRow)
        beginRemoveRows({}, int(rows.first()), int(rows.last()));
    else
        beginResetModel();
    // The names a run gave stay with the rows left, which now count otherwise;
    // the rows that go need none (after a batch, that may be all of them).
    const bool named = m_preview || !m_keptNames.isEmpty();
    const bool marked = m_outcomes.size() == m_rows.size();
    QList<Row> kept;
    kept.reserve(m_rows.size() - rows.size());
    QList<QString> keptNames;
    QList<RenameOutcome> outcomes;
    QHash<qsizetype, QString> refusals;
    auto removed = rows.cbegin();
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (removed != rows.cend() && *removed == row) {
            ++removed;
            continue;
        }
        if (const auto refused = m_refusals.constFind(row); refused != m_refusals.cend())
            refusals.insert(kept.size(), *refused);
        if (marked)
            outcomes.append(m_outcomes[row]);
        if (m_preview)
            keptNames.append(m_preview->newName(nameOf(m_rows[row]), row));
        else if (named)
            keptNames.append(std::move(m_keptNames[row]));
        kept.append(m_rows[row]);
    }
    m_preview.reset();
    m_rows = std::move(kept);
    m_keptNames = std::move(keptNames);
    m_outcomes = std::move(outcomes);
    m_refusals = std::move(refusals);
    // An emptied list is the list of plain names again, and gives back the
    // folders and names its rows shared.
    if (m_rows.isEmpty()) {
        m_keptNames.clear();
        m_folders.clear();
        m_names.clear();
    }
    if (oneRow)
        endRemoveRows();
    else
        endResetModel();
}

// A row's mark goes where the row goes, the disk's reason too.
void FileListModel::moveOutcomes(const QList<qsizetype> &destination)
{
    QHash<qsizetype, QString> refusals;
    for (auto refused = m_refusals.cbegin(); refused != m_refusals.cend(); ++refused)
        refusals.insert(destination[refused.key()], refused.value());
    m_refusals = std::move(refusals);
    if (m_outcomes.isEmpty())
        return;
    QList<RenameOutcome> moved(m_outcomes.size());
    for (qsizetype from = 0; from < m_outcomes.size(); ++from)
        moved[destination[from]] = m_outcomes[from];
    m_outcomes = std::move(moved);
}

// Rows taken off the list take their marks along, whoever took them.
void FileListModel::dropOutcomes(int first, int last)
{
    if (m_outcomes.size() == m_rows.size() + (last - first + 1))
        m_outcomes.remove(first, last - first + 1);
}

void FileListModel::clear()
{
    m_sortKeys.clear();
    m_preview.reset();
    m_keptNames.clear();
    m_outcomes.clear();
    m_refusals.clear();
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_folders.clear();
    m_names.clear();
    endResetModel();
}

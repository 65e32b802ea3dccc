// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filelistmodel.h"

#include "common/pathbytes.h"
#include "rename/pathparts.h"

#include <QApplication>
#include <QCollatorSortKey>
#include <QColor>
#include <QLocale>
#include <QStyle>

#include <algorithm>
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

// Qt 6.4 for Windows keeps the byte string LCMapStringEx makes as a sort key
// in a QString and compares it as UTF-16, two bytes at a time in the wrong
// order: f001 then sorts before f000 and f100 before f002, unlike the
// collator's own comparison. There a batch is sorted by the comparison.
#ifdef Q_OS_WIN
constexpr bool sortKeysFollowTheCollator = false;
#else
constexpr bool sortKeysFollowTheCollator = true;
#endif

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
    return PathBytes::displayed(index.column() == PathColumn ? m_rows.at(index.row()).path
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

QString FileListModel::newName(qsizetype row) const
{
    QString name;
    appendNewName(row, name);
    return name;
}

void FileListModel::appendNewName(qsizetype row, QString &out) const
{
    appendNameOf(m_rows.at(row), row, m_preview, m_separator, out);
}

void FileListModel::appendNameOf(const Row &entry, qsizetype row,
                                 const std::optional<PreviewRun> &run, QChar separator,
                                 QString &out)
{
    if (run)
        run->appendNewName(entry.path, row, out);
    else if (entry.newName.isNull())
        out += PathParts::of(entry.path, separator).fileName(entry.path);
    else
        out += entry.newName;
}

bool FileListModel::updateNames(const PreviewRun &run)
{
    if (!run.writesRows())
        return false;
    const bool sameNames = m_preview && *m_preview == run;
    m_preview = run;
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
    return !sameNames;
}

RenameRows FileListModel::snapshot() const
{
    return {m_rows.size(), [rows = m_rows](qsizetype row) { return rows.at(row).path; },
            [rows = m_rows, run = m_preview, separator = m_separator](qsizetype row, QString &out) {
                appendNameOf(rows.at(row), row, run, separator, out);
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
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        m_rows[row].newName = m_preview->newName(m_rows[row].path, row);
    m_keptRunNames = m_keptRunNames || !m_rows.isEmpty();
    m_preview.reset();
}

bool FileListModel::lessThan(const QString &a, const QString &b) const
{
    const int order = m_collator.compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

QList<qsizetype> FileListModel::sortedOrder(const PathBatch &paths) const
{
    QList<qsizetype> order(paths.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    if constexpr (!sortKeysFollowTheCollator) {
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int byCollator = m_collator.compare(paths.at(a), paths.at(b));
            return byCollator != 0 ? byCollator < 0 : paths.at(a) < paths.at(b);
        });
        return order;
    }
    // Sort keys make the n log n comparisons of a large batch cheap.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QStringView path = paths.at(i);
        keys.push_back(m_collator.sortKey(QString::fromRawData(path.data(), path.size())));
    }
    // Paths the order cannot tell apart are the same text: no need for a
    // stable sort and the buffer it takes.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : paths.at(a) < paths.at(b);
    });
    return order;
}

void FileListModel::addRows(const PathBatch &paths)
{
    if (paths.isEmpty())
        return;
    keepPreviewNames();
    const QList<qsizetype> order = sortedOrder(paths);
    const qsizetype oldCount = m_rows.size();
    beginInsertRows({}, int(oldCount), int(oldCount + paths.size() - 1));
    m_rows.reserve(oldCount + paths.size());
    // Each path gets its own string in list order, in the memory the sort
    // keys just gave back: a drop never holds both, and rename and export,
    // which walk the rows in order, read memory in order instead of jumping
    // about the heap (twice as fast at 100,000 rows).
    for (qsizetype i : order)
        m_rows.append(Row{paths.at(i).toString(), QString()});
    // Until the next check the new rows are unmarked; the old keep theirs.
    if (!m_outcomes.isEmpty())
        m_outcomes.resize(m_rows.size());
    endInsertRows();
    if (oldCount > 0)
        mergeAppended(oldCount);
}

// The new rows were appended in their own order; merge them into place as one
// layout change, so selections and scroll positions follow their rows.
void FileListModel::mergeAppended(qsizetype oldCount)
{
    const auto begin = m_rows.begin();
    const auto middle = begin + oldCount;
    const auto before = [this](const Row &a, const Row &b) { return lessThan(a.path, b.path); };
    if (!before(*middle, *(middle - 1)))
        return; // already in order: everything new sorts after the old rows

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each row ends up, so that persistent indexes can follow it. A new
    // row equal to an old one goes after it, as a fresh add to a sorted list.
    QList<qsizetype> destination(m_rows.size());
    QList<Row> merged;
    merged.reserve(m_rows.size());
    const auto take = [&](qsizetype from) {
        destination[from] = merged.size();
        merged.append(std::move(m_rows[from]));
    };
    // Binary search for each new row keeps a small drop into a long list
    // at O(m log n) comparisons.
    qsizetype oldAt = 0;
    for (qsizetype newAt = oldCount; newAt < m_rows.size(); ++newAt) {
        const auto stop = std::upper_bound(begin + oldAt, middle, m_rows[newAt], before);
        for (const qsizetype end = stop - begin; oldAt < end; ++oldAt)
            take(oldAt);
        take(newAt);
    }
    while (oldAt < oldCount)
        take(oldAt++);
    m_rows = std::move(merged);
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
    const bool oneRow = rows.size() == 1;
    if (oneRow)
        beginRemoveRows({}, int(rows.first()), int(rows.last()));
    else
        beginResetModel();
    QList<Row> kept;
    kept.reserve(m_rows.size() - rows.size());
    const bool marked = m_outcomes.size() == m_rows.size();
    QList<RenameOutcome> outcomes;
    QHash<qsizetype, QString> refusals;
    auto removed = rows.cbegin();
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (removed != rows.cend() && *removed == row) {
            ++removed;
            continue;
        }
        // The names a run gave stay with their rows, which now count otherwise.
        if (m_preview)
            m_rows[row].newName = m_preview->newName(m_rows[row].path, row);
        if (const auto refused = m_refusals.constFind(row); refused != m_refusals.cend())
            refusals.insert(kept.size(), *refused);
        if (marked)
            outcomes.append(m_outcomes[row]);
        kept.append(std::move(m_rows[row]));
    }
    m_keptRunNames = !kept.isEmpty() && (m_keptRunNames || m_preview);
    m_preview.reset();
    m_rows = std::move(kept);
    m_outcomes = std::move(outcomes);
    m_refusals = std::move(refusals);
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
    m_preview.reset();
    m_keptRunNames = false;
    m_outcomes.clear();
    m_refusals.clear();
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/collationorder.h"
#include "intake/pathbatch.h"
#include "rename/previewrun.h"
#include "rename/renamecheck.h"
#include "rename/renameoutcome.h"

#include <QAbstractTableModel>
#include <QChar>
#include <QCollator>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

// The row-aligned list pair: one row per listed entry, column 0 its full path
// (shown by List_Name), column 1 its new name (shown by List_Preview). Both
// lists are views of this one model, so they cannot drift apart.
class FileListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { PathColumn = 0, NewNameColumn = 1 };

    // Paths separate their parts with separator: the platform's own in the
    // program, either one in tests.
    explicit FileListModel(QChar separator = QDir::separator(), QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    qsizetype size() const { return m_rows.size(); }
    // The row's path, put together from its folder and its file name.
    QString path(qsizetype row) const;
    // The same into out, which keeps its room: a walk over 100,000 rows
    // builds no string per row.
    QStringView pathInto(qsizetype row, QString &out) const
    {
        return pathInto(m_rows.at(row), out);
    }
    // The one way to read a row's new name, for the view as for renaming and
    // export: what the last preview run gave it, or the name it was listed
    // with when no run has reached it yet. Appended to out, so that a long
    // list is walked without a string per row.
    void appendNewName(qsizetype row, QString &out) const;
    // The same as a string of its own.
    QString newName(qsizetype row) const;

    // Gives every row the name run computes for it. The names are worked out
    // when asked for, so the model's share of a key release is the same for
    // ten rows as for 100,000; the views hear of it once. A run that writes no
    // rows (its mask ends inside an open counter) changes nothing, and a run
    // like the last one (a key that changed neither box, F8 say) gives the
    // same names and keeps the disk's reasons. The marks stay until a check
    // of the new names replaces them.
    void updateNames(const PreviewRun &run);

    // Whether every row shows the plain name it was listed with: then no
    // row can fail, each keeps its name.
    bool namesArePlain() const { return !m_preview && m_keptNames.isEmpty(); }
    // The rows as they are now, for a check on another thread: the list and
    // the run are shared, not copied row by row, and later changes here do
    // not reach them.
    RenameRows snapshot() const;
    // Marks each row that "Umbenennen" will fail, with its reason, in the
    // preview column: outcomes hold one per row, in row order, foretold for
    // the rows as they are now. Marks stay while the names change and move
    // with their rows; rows new to the list are unmarked until the next
    // check, and rows taken off take their marks along.
    void showOutcomes(const QList<RenameOutcome> &outcomes);
    // Marks the rows "Umbenennen" failed, each with the reason the disk gave,
    // by their rows as they are now, in place of the marks foretold before
    // the batch; what happened is told before what a later check foretells.
    // The marks move with their rows, and go when the names change.
    void showRefusals(const QHash<qsizetype, QString> &reasons);
    bool fails(qsizetype row) const
    {
        return (row < m_outcomes.size() && m_outcomes[row].fails()) || m_refusals.contains(row);
    }
    // The first marked row after the given one, from the top again after the
    // last; -1 when no row is marked.
    qsizetype nextFailingRow(qsizetype after) const;

    // Lists each path at its sorted place, its plain file name beside it. One
    // batch is sorted on its own and merged in, so a large drop costs
    // O(n log n) and the views see a single insert and one re-layout.
    //
    // A batch in a series (the files of a command line split over several
    // starts) leaves the list's sort keys kept until a second passes without
    // another, so that the next one is merged without making them again.
    enum class Arrival { Alone, InASeries };
    void addRows(const PathBatch &paths, Arrival arrival = Arrival::Alone);
    void addRows(const QStringList &paths) { addRows(PathBatch(paths)); }
    // Takes the given rows, in ascending order, off the list as one change:
    // the rows left keep the names they show now, and only the disk's marks.
    void removeRowsAt(const QList<qsizetype> &rows);
    void clear();

    // The list's order: natural (IMG_2 before IMG_10), case-insensitive and
    // locale-aware, ties broken by the exact text so that the order is total.
    bool lessThan(const QString &a, const QString &b) const;
    const QCollator &collator() const { return m_collator; }

private:
    // A row is its folder, kept once for all the rows in it, and its file
    // name, one of many in a single string: at 100,000 rows a path of its
    // own in each row took three quarters of the list's memory.
    struct Row {
        qsizetype nameAt; // in m_names
        quint32 nameLength;
        quint32 folder; // in m_folders
    };
    static_assert(sizeof(Row) == 16, "a row stays at 16 bytes: the list's memory counts on it");

    QStringView nameOf(const Row &entry) const { return nameIn(m_names, entry); }
    static QStringView nameIn(const QString &names, const Row &entry)
    {
        return QStringView(names).sliced(entry.nameAt, entry.nameLength);
    }
    static void appendNameOf(QStringView name, qsizetype row, const std::optional<PreviewRun> &run,
                             const QList<QString> &keptNames, QString &out);
    QStringView pathInto(const Row &entry, QString &out) const;
    void appendRow(quint32 folder, QStringView name);
    void appendRows(const PathBatch &paths, const QList<qsizetype> &order);
    QList<qsizetype> sortedOrder(const PathBatch &paths, CollationKeys *keys) const;
    QList<qsizetype> mergedOrder(qsizetype oldCount, CollationKeys *keys) const;
    void mergeAppended(qsizetype oldCount, CollationKeys *keys);
    void moveOutcomes(const QList<qsizetype> &destination);
    void dropOutcomes(int first, int last);
    void keepPreviewNames();
    QVariant markData(qsizetype row, int role) const;

    QList<Row> m_rows;
    FolderList m_folders;
    QString m_names;
    QChar m_separator;
    QCollator m_collator;
    // The rows' sort keys, in the rows' order, while a series of batches
    // arrives; empty otherwise.
    CollationKeys m_sortKeys;
    QTimer m_sortKeysKept;
    // The last preview run while it names every row; rows show their kept
    // names otherwise.
    std::optional<PreviewRun> m_preview;
    // While rows keep names an earlier run gave them: one per row, null for
    // a row that shows its plain name (a name a run gave is never null, even
    // if empty). Empty while every row shows its plain name.
    QList<QString> m_keptNames;
    // One per row while the rows are marked, empty otherwise: a view asks
    // for a row's mark in constant time.
    QList<RenameOutcome> m_outcomes;
    QHash<qsizetype, QString> m_refusals; // the disk's reasons, by row
    mutable QIcon m_markIcon;             // taken from the style when first painted
};

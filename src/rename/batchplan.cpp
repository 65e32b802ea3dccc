// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/batchplan.h"

#include <QHashFunctions>

#include <utility>
#include <vector>

MoveRows MoveRows::of(const QList<QString> &oldPaths, const QList<QString> &newPaths)
{
    return {oldPaths.size(),
            [oldPaths, newPaths](qsizetype row, QString &oldPath, QString &newPath) {
                oldPath = oldPaths.at(row);
                newPath = newPaths.at(row);
                return true;
            },
            {}};
}

namespace {

// Every row's old path by its hash, in a table of buckets with the rows
// chained through one array: no allocation per row, one look per new path.
// Rows that share a bucket are chained in list order.
struct Hashes {
    std::vector<size_t> oldPaths;
    std::vector<size_t> newPaths;
    std::vector<bool> tried;
    std::vector<bool> folded;       // the row's new path is compared in any spelling
    std::vector<qsizetype> buckets; // the first row in each, -1 for none
    std::vector<qsizetype> next;    // the next row in the same bucket
    size_t mask = 0;
};

// A path's hash, the same for every spelling where its folder takes them for
// one: a new path meets an old one only where their hashes meet. Qt's hash of
// a string takes its fast way (AES instructions, where the processor has
// them) only with a seed: without one it costs ten times the instructions, a
// fifth of those of a long check.
size_t pathHash(const QString &path, bool folded)
{
    const size_t seed = QHashSeed::globalSeed();
    return folded ? qHash(path.toCaseFolded(), seed) : qHash(path, seed);
}

bool foldsCaseAt(const MoveRows &rows, const QString &path)
{
    return rows.foldsCase && rows.foldsCase(path);
}

// Whether two paths name one entry, the new one compared as its folder does.
bool samePath(const QString &newPath, const QString &oldPath, bool folded)
{
    return folded ? newPath.toCaseFolded() == oldPath.toCaseFolded() : newPath == oldPath;
}

Hashes hashRows(const MoveRows &rows)
{
    Hashes hashes;
    const auto count = size_t(rows.count);
    hashes.oldPaths.resize(count);
    hashes.newPaths.resize(count);
    hashes.tried.resize(count);
    hashes.folded.resize(count);
    hashes.next.resize(count, -1);
    size_t bucketCount = 16;
    while (bucketCount < 2 * count)
        bucketCount *= 2;
    hashes.buckets.resize(bucketCount, -1);
    hashes.mask = bucketCount - 1;
    QString oldPath, newPath;
    for (qsizetype row = 0; row < rows.count; ++row) {
        const bool tried = rows.read(row, oldPath, newPath);
        hashes.tried[size_t(row)] = tried;
        hashes.oldPaths[size_t(row)] = pathHash(oldPath, foldsCaseAt(rows, oldPath));
        if (tried) {
            const bool folded = foldsCaseAt(rows, newPath);
            hashes.newPaths[size_t(row)] = pathHash(newPath, folded);
            hashes.folded[size_t(row)] = folded;
        }
    }
    // From the last row up, so that each bucket chains its rows in list order.
    for (qsizetype row = rows.count - 1; row >= 0; --row) {
        qsizetype &first = hashes.buckets[hashes.oldPaths[size_t(row)] & hashes.mask];
        hashes.next[size_t(row)] = first;
        first = row;
    }
    return hashes;
}

// The row whose old path is the given row's new path: the first tried one,
// else the first listed. Paths are compared only where their hashes meet.
qsizetype holderOf(qsizetype row, const MoveRows &rows, const Hashes &hashes)
{
    const size_t hash = hashes.newPaths[size_t(row)];
    qsizetype holder = -1;
    QString oldPath, newPath, otherPath, unused;
    bool read = false;
    for (qsizetype other = hashes.buckets[hash & hashes.mask]; other >= 0;
         other = hashes.next[size_t(other)]) {
        if (other == row || hashes.oldPaths[size_t(other)] != hash ||
            (holder >= 0 && !hashes.tried[size_t(other)]))
            continue;
        if (!read)
            read = rows.read(row, oldPath, newPath);
        rows.read(other, otherPath, unused);
        if (!samePath(newPath, otherPath, hashes.folded[size_t(row)]))
            continue;
        holder = other;
        if (hashes.tried[size_t(other)])
            break;
    }
    return holder;
}

// Walks from each row not yet placed along the rows it waits for, which
// each wait for at most one: the walk ends at a row with nothing to wait
// for, at a row placed already, or back on itself, a ring. Each row is
// walked once, so a chain of any length costs its length.
class Order {
public:
    Order(const std::vector<bool> &tried, const QList<qsizetype> &holders)
        : m_tried(tried), m_holders(holders), m_state(size_t(holders.size()), Unplaced),
          m_walkAt(size_t(holders.size()), -1)
    {
    }

    QList<BatchPlan::Step> steps()
    {
        for (qsizetype row = 0; row < m_holders.size(); ++row) {
            if (m_tried[size_t(row)] && m_state[size_t(row)] == Unplaced)
                walkFrom(row);
        }
        return std::move(m_steps);
    }

private:
    enum State : quint8 { Unplaced, OnWalk, Placed };

    qsizetype waitsFor(qsizetype row) const
    {
        const qsizetype holder = m_holders.at(row);
        return holder >= 0 && m_tried[size_t(holder)] ? holder : -1;
    }

    void walkFrom(qsizetype first)
    {
        m_walk.clear();
        qsizetype row = first;
        while (row >= 0 && m_state[size_t(row)] == Unplaced) {
            m_state[size_t(row)] = OnWalk;
            m_walkAt[size_t(row)] = qsizetype(m_walk.size());
            m_walk.push_back(row);
            row = waitsFor(row);
        }
        qsizetype end = qsizetype(m_walk.size());
        if (row >= 0 && m_state[size_t(row)] == OnWalk) {
            end = m_walkAt[size_t(row)];
            placeRing(end);
        }
        for (qsizetype at = end - 1; at >= 0; --at)
            place(m_walk[size_t(at)], BatchPlan::Action::Rename);
    }

    // The walk from `start` on is a ring: its first row waits for the next,
    // and the last for the first. The first steps aside, which frees the
    // last row's name, and so on back round to the first.
    void placeRing(qsizetype start)
    {
        place(m_walk[size_t(start)], BatchPlan::Action::StepAside);
        for (qsizetype at = qsizetype(m_walk.size()) - 1; at > start; --at)
            place(m_walk[size_t(at)], BatchPlan::Action::Rename);
        m_steps.append({m_walk[size_t(start)], BatchPlan::Action::StepIn});
    }

    void place(qsizetype row, BatchPlan::Action action)
    {
        m_state[size_t(row)] = Placed;
        m_steps.append({row, action});
    }

    const std::vector<bool> &m_tried;
    const QList<qsizetype> &m_holders;
    std::vector<State> m_state;
    std::vector<qsizetype> m_walkAt;
    std::vector<qsizetype> m_walk;
    QList<BatchPlan::Step> m_steps;
};

} // namespace

BatchPlan planBatch(const MoveRows &rows)
{
    const Hashes hashes = hashRows(rows);
    BatchPlan plan;
    plan.holders.resize(rows.count, -1);
    for (qsizetype row = 0; row < rows.count; ++row) {
        if (hashes.tried[size_t(row)])
            plan.holders[row] = holderOf(row, rows, hashes);
    }
    plan.steps = Order(hashes.tried, plan.holders).steps();
    return plan;
}

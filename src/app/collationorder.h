// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCollator>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>

// Gives the text of item i, written into scratch where it is not at hand as
// one piece.
using TextOf = std::function<QStringView(qsizetype i, QString &scratch)>;

// The order of count texts by the collator, ties broken by the exact text,
// and the same texts kept in the order they came: the indexes of the texts,
// first to last. Texts already in order up to sortedRun and from there on
// are merged, not sorted. Where the system's collation has sort keys, they
// are made once per text and compared instead of the texts; each key is a
// few dozen bytes in one of a few large blocks, made only for the sort and
// given back at its end.
class CollationKeys;
QList<qsizetype> collationOrder(const QCollator &collator, qsizetype count, const TextOf &textOf,
                                qsizetype sortedRun = 0, CollationKeys *kept = nullptr);

// Sort keys kept from one ordering to the next, for texts that come in
// batches, each merged into all that came before: given to collationOrder,
// they spare it making the keys of the first size() texts, take the keys it
// makes for the others, and follow the order it returns. Each text's key is
// then made once, not once per merge. They must come from the same collator;
// where the system's collation has no keys they stay empty.
class CollationKeys {
public:
    CollationKeys();
    ~CollationKeys();
    CollationKeys(CollationKeys &&other) noexcept;
    CollationKeys &operator=(CollationKeys &&other) noexcept;

    // How many texts, from the first on, have their key here.
    qsizetype size() const;
    void clear();
    // Puts other's keys after these.
    void append(CollationKeys &&other);
    // Afterwards key i is the one that was key order[i].
    void arrange(const QList<qsizetype> &order);

private:
    friend QList<qsizetype> collationOrder(const QCollator &, qsizetype, const TextOf &, qsizetype,
                                           CollationKeys *);
    struct Keys;
    std::unique_ptr<Keys> d;
};

// The same by comparing the texts themselves: where the system's sort keys
// cannot be had or do not follow its comparison.
QList<qsizetype> orderByComparison(const QCollator &collator, qsizetype count, const TextOf &textOf,
                                   qsizetype sortedRun = 0);

// The ties' order: by the exact text, then by the index.
inline bool exactlyBefore(qsizetype a, QStringView textA, qsizetype b, QStringView textB)
{
    const int byText = textA.compare(textB);
    return byText != 0 ? byText < 0 : a < b;
}

// The indexes 0 to count - 1 in the order less gives them: sorted, or merged
// when those before sortedRun and those from it on are each in order.
template <typename Less>
QList<qsizetype> arrangedOrder(qsizetype count, qsizetype sortedRun, Less less)
{
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (sortedRun > 0)
        std::inplace_merge(order.begin(), order.begin() + sortedRun, order.end(), less);
    else
        std::sort(order.begin(), order.end(), less);
    return order;
}

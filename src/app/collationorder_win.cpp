// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/collationorder.h"

// Qt 6.4 for Windows keeps the byte string LCMapStringEx makes as a sort key
// in a QString and compares it as UTF-16, two bytes at a time in the wrong
// order: f001 then sorts before f000 and f100 before f002, unlike the
// collator's own comparison. Here the texts are sorted by the comparison.
QList<qsizetype> collationOrder(const QCollator &collator, qsizetype count, const TextOf &textOf,
                                qsizetype sortedRun, CollationKeys *)
{
    return orderByComparison(collator, count, textOf, sortedRun);
}

struct CollationKeys::Keys {};

CollationKeys::CollationKeys() = default;
CollationKeys::~CollationKeys() = default;
CollationKeys::CollationKeys(CollationKeys &&) noexcept = default;
CollationKeys &CollationKeys::operator=(CollationKeys &&) noexcept = default;

qsizetype CollationKeys::size() const
{
    return 0;
}

void CollationKeys::clear() {}
void CollationKeys::append(CollationKeys &&) {}
void CollationKeys::arrange(const QList<qsizetype> &) {}

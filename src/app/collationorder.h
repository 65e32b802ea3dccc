// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCollator>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

// Gives the text of item i, written into scratch where it is not at hand as
// one piece.
using TextOf = std::function<QStringView(qsizetype i, QString &scratch)>;

// The order of count texts by the collator, ties broken by the exact text,
// and the same texts kept in the order they came: the indexes of the texts,
// first to last. Where the system's collation has
// sort keys, they are made once per text and compared instead of the texts;
// each key is a few dozen bytes in one of a few large blocks, made only for
// the sort and given back at its end.
QList<qsizetype> collationOrder(const QCollator &collator, qsizetype count, const TextOf &textOf);

// The same by comparing the texts themselves, n log n times: where the
// system's sort keys cannot be had or do not follow its comparison.
QList<qsizetype> orderByComparison(const QCollator &collator, qsizetype count,
                                   const TextOf &textOf);

// The ties' order: by the exact text, then by the index.
inline bool exactlyBefore(qsizetype a, QStringView textA, qsizetype b, QStringView textB)
{
    const int byText = textA.compare(textB);
    return byText != 0 ? byText < 0 : a < b;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/collationorder.h"

#include <algorithm>
#include <numeric>

QList<qsizetype> orderByComparison(const QCollator &collator, qsizetype count, const TextOf &textOf)
{
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), qsizetype(0));
    QString first, second;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const QStringView textA = textOf(a, first);
        const QStringView textB = textOf(b, second);
        const int byCollator = collator.compare(textA, textB);
        return byCollator != 0 ? byCollator < 0 : exactlyBefore(a, textA, b, textB);
    });
    return order;
}

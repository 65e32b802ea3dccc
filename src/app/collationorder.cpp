// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/collationorder.h"

// Compares the texts through the collator on every call, with no sort keys; where the collator
// finds two texts equal, the exact text and then the index decide their order.
QList<qsizetype> orderByComparison(const QCollator &collator, qsizetype count, const TextOf &textOf,
                                   qsizetype sortedRun)
{
    // One scratch string per side: textOf may write its text into the scratch, so the first view
    // must stay valid while the second text is fetched.
    QString first, second;
    return arrangedOrder(count, sortedRun, [&](qsizetype a, qsizetype b) {
        const QStringView textA = textOf(a, first);
        const QStringView textB = textOf(b, second);
        const int byCollator = collator.compare(textA, textB);
        return byCollator != 0 ? byCollator < 0 : exactlyBefore(a, textA, b, textB);
    });
}

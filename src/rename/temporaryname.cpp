// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/temporaryname.h"

#include "common/pathbytes.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype longestName = 255; // in UTF-8 bytes and in UTF-16 units alike

bool fits(QStringView name)
{
    return name.size() <= longestName && PathBytes::encode(name).size() <= longestName;
}

} // namespace

QString temporaryName(QStringView fileName, int attempt)
{
    const QString suffix =
        attempt == 0 ? u".taufwerk"_s : u".taufwerk-"_s + QString::number(attempt);
    QString name = u'.' + fileName.toString() + suffix;
    if (fits(name))
        return name;
    // The longest start of fileName that fits, ending where a character ends.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, fileName.toString());
    qsizetype kept = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        if (!fits(QString(u'.' + fileName.first(end).toString() + suffix)))
            break;
        kept = end;
    }
    return u'.' + fileName.first(kept).toString() + suffix;
}

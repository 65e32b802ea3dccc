// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/temporaryname.h"

#include "common/pathbytes.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype nameLimit = 255; // in UTF-8 bytes as in UTF-16 units

QString spelt(QStringView fileName, const QString &suffix)
{
    return QString(u'.').append(fileName).append(suffix);
}

bool fits(QStringView name)
{
    return name.size() <= nameLimit && PathBytes::encode(name).size() <= nameLimit;
}

} // namespace

QString temporaryName(QStringView fileName, int attempt)
{
    QString suffix = u".taufwerk"_s;
    if (attempt > 0)
        suffix += u'-' + QString::number(attempt);
    QString name = spelt(fileName, suffix);
    if (fits(name))
        return name;
    // The longest start of the name that leaves room, ending where a
    // character ends: never half an accented letter or a surrogate pair.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, fileName.toString());
    qsizetype kept = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        if (!fits(spelt(fileName.first(end), suffix)))
            break;
        kept = end;
    }
    return spelt(fileName.first(kept), suffix);
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pathsets.h"

#include <QRandomGenerator>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// bounded(n) draws from 0 to n-1, so every entry is equally likely; choices must not be empty.
QString pick(QRandomGenerator &random, const QStringList &choices)
{
    return choices.at(random.bounded(int(choices.size())));
}

// A folder is a base place plus an occasion and a year from 2010 to 2026, since the upper bound of
// bounded is excluded.
QString folder(QRandomGenerator &random)
{
    static const QStringList places = {u"/home/anna/Bilder"_s, u"/home/anna/Bilder/Familie"_s,
                                       u"/media/anna/SD-KARTE/DCIM"_s,
                                       u"/home/anna/Dokumente/Scans"_s};
    static const QStringList occasions = {u"Urlaub"_s,     u"Geburtstag Oma"_s, u"Hochzeit"_s,
                                          u"Wanderung"_s,  u"Weihnachten"_s,    u"Ausflug"_s,
                                          u"Sommerfest"_s, u"Einschulung"_s};
    // The two-string arg fills %1 and %2 at once, and the following arg puts the year into the
    // lowest marker left, %3.
    return u"%1/%2 %3"_s.arg(pick(random, places), pick(random, occasions))
        .arg(random.bounded(2010, 2027));
}

// Five name patterns are equally likely; numbers are zero-padded to a fixed width, so 42 in the
// first pattern gives IMG_00042.jpg, while the video's first number (101 to 1228) is not padded.
QString fileName(QRandomGenerator &random)
{
    switch (random.bounded(5)) {
    case 0:
        return u"IMG_%1.jpg"_s.arg(random.bounded(100000), 5, 10, QChar(u'0'));
    case 1:
        return u"DSC%1.JPG"_s.arg(random.bounded(100000), 5, 10, QChar(u'0'));
    case 2:
        return u"PXL_2026%1%2_%3.jpg"_s.arg(random.bounded(1, 13), 2, 10, QChar(u'0'))
            .arg(random.bounded(1, 29), 2, 10, QChar(u'0'))
            .arg(random.bounded(1000000000), 9, 10, QChar(u'0'));
    case 3:
        return u"VID_2026%1_%2.mp4"_s.arg(random.bounded(101, 1229))
            .arg(random.bounded(1000000), 6, 10, QChar(u'0'));
    default:
        return u"Scan %1.png"_s.arg(random.bounded(1000), 3, 10, QChar(u'0'));
    }
}

} // namespace

QStringList realisticPaths(qsizetype count, quint32 seed)
{
    QRandomGenerator random(seed);
    // A few hundred files per folder, as after a holiday.
    QStringList folders;
    // One folder per 300 paths and at least one: 1000 paths share 3 folders, 100 paths share 1.
    for (qsizetype i = 0, n = std::max<qsizetype>(1, count / 300); i < n; ++i)
        folders.append(folder(random));
    QStringList paths;
    paths.reserve(count);
    // Each path draws its folder and name independently, so the list may hold the same path twice;
    // a fixed seed replays the same draws and so the same list.
    for (qsizetype i = 0; i < count; ++i)
        paths.append(folders.at(random.bounded(int(folders.size()))) + u'/' + fileName(random));
    return paths;
}

QStringList cameraNames(qsizetype count, quint32 seed)
{
    // Indexes are padded to the width of the largest one and never below 5 digits, so every name
    // has one length: 1000000 names reach 999999 and use 6 digits, while 0 names still give 5.
    const int digits = std::max(5, int(QString::number(std::max<qsizetype>(count - 1, 0)).size()));
    QStringList names;
    names.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        names.append(u"IMG_%1.jpg"_s.arg(i, digits, 10, QChar(u'0')));
    // Names are unique because each index appears once; seeding mt19937 with the seed makes the
    // shuffled order repeat for the same seed.
    std::shuffle(names.begin(), names.end(), std::mt19937(seed));
    return names;
}

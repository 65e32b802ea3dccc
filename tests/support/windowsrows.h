// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Rows whose marks and outcomes depend on how Windows reads a path: "/" and
// "\" both separate a new name's folders, and names that differ only in
// letter case are one name on NTFS, FAT and exFAT. The same table is
// foretold against a made-up Windows disk on Linux and against the real one
// under Windows. Entries in the notation of filetree.h ("sub/" a folder,
// "lnk->real" a link to a folder); each outcome as the rename check's tests
// describe one.

#include <QStringList>
#include <QTest>

namespace WindowsRows {

inline void addColumns()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("paths"); // as listed, row by row
    QTest::addColumn<QStringList>("newNames");
    QTest::addColumn<QStringList>("expected");
}

inline void addRows()
{
    using namespace Qt::StringLiterals;
    using L = QStringList;
    const L a = {u"a.jpg"_s};
    QTest::newRow("slash into a missing folder")
        << a << a << L{u"sub/x_a.jpg"_s} << L{u"no folder"_s};
    QTest::newRow("slash into an existing folder")
        << L{u"a.jpg"_s, u"sub/"_s} << a << L{u"sub/x_a.jpg"_s} << L{u"renamed"_s};
    QTest::newRow("slash into a linked folder") << L{u"a.jpg"_s, u"real/"_s, u"lnk->real"_s} << a
                                                << L{u"lnk/x_a.jpg"_s} << L{u"linked folder"_s};
    QTest::newRow("backslash into a missing folder")
        << a << a << L{u"sub\\x_a.jpg"_s} << L{u"no folder"_s};
    QTest::newRow("both separators, one target")
        << L{u"a.jpg"_s, u"b.jpg"_s, u"sub/"_s} << L{u"a.jpg"_s, u"b.jpg"_s}
        << L{u"sub/x.jpg"_s, u"sub\\x.jpg"_s} << L{u"renamed"_s, u"taken by 0"_s};
    QTest::newRow("slash into a name a later row frees")
        << L{u"a.jpg"_s, u"sub/"_s, u"sub/x.jpg"_s} << L{u"a.jpg"_s, u"sub\\x.jpg"_s}
        << L{u"sub/x.jpg"_s, u"y.jpg"_s} << L{u"renamed"_s, u"renamed"_s};
    QTest::newRow("two rows, one name in two spellings")
        << L{u"Ab1.jpg"_s, u"ab2.jpg"_s} << L{u"Ab1.jpg"_s, u"ab2.jpg"_s}
        << L{u"Ab.jpg"_s, u"ab.jpg"_s} << L{u"renamed"_s, u"taken by 0"_s};
    QTest::newRow("a name freed in another spelling")
        << L{u"1.jpg"_s, u"2.jpg"_s} << L{u"1.jpg"_s, u"2.jpg"_s} << L{u"0.JPG"_s, u"1.JPG"_s}
        << L{u"renamed"_s, u"renamed"_s};
    QTest::newRow("a series shifted up in another spelling")
        << L{u"1.jpg"_s, u"2.jpg"_s} << L{u"1.jpg"_s, u"2.jpg"_s} << L{u"2.JPG"_s, u"3.JPG"_s}
        << L{u"renamed"_s, u"renamed"_s};
    QTest::newRow("a ring in another spelling")
        << L{u"a.jpg"_s, u"b.jpg"_s} << L{u"a.jpg"_s, u"b.jpg"_s} << L{u"B.JPG"_s, u"A.JPG"_s}
        << L{u"renamed"_s, u"renamed"_s};
    QTest::newRow("an entry on the disk in another spelling")
        << L{u"a.jpg"_s, u"B.jpg"_s} << a << L{u"b.jpg"_s} << L{u"exists"_s};
}

} // namespace WindowsRows

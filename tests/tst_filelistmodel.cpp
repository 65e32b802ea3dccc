// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filelistmodel.h"
#include "rename/renameoutcome.h"

#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// Checks that FileListModel orders its rows by its own lessThan, whether the paths come in one
// drop, one at a time or as a series of batches. It also checks that preview names, refusals and
// marks stay with their rows when rows are merged in or removed.
class TestFileListModel : public QObject {
    Q_OBJECT

private slots:
    void naturalOrder_data();
    void naturalOrder();
    void plainNames_data();
    void plainNames();
    void namesStayBesideTheirPaths();
    void mergeEqualsOneSort();
    void sortEqualsTheComparison();
    void aSeriesListsAsOneDrop_data();
    void aSeriesListsAsOneDrop();
    void persistentIndexFollowsItsRow();
    void removedRowsLeaveTheOthersAsShown_data();
    void removedRowsLeaveTheOthersAsShown();
    void marksMoveWithTheirRows_data();
    void marksMoveWithTheirRows();

private:
    // Paths of one to three folder levels of random letters, digits and
    // punctuation, many alike but for case, accents or numbers.
    static QStringList randomPaths(int count, quint32 seed);
    // Reads the rows back through path(i) in row order, so each comparison sees the model's order
    // and not the order the paths were given in.
    static QStringList paths(const FileListModel &model)
    {
        QStringList result;
        for (qsizetype i = 0; i < model.size(); ++i)
            result.append(model.path(i));
        return result;
    }
};

// Each row pairs paths in the order they were dropped with the order the list must show. For
// example, "IMG_2" comes before "IMG_10" because digits compare by value, and "A" comes before "a"
// only because the exact text breaks a tie that ignoring case leaves.
void TestFileListModel::naturalOrder_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("numbers by value") << QStringList{u"/f/IMG_10.jpg"_s, u"/f/IMG_2.jpg"_s}
                                      << QStringList{u"/f/IMG_2.jpg"_s, u"/f/IMG_10.jpg"_s};
    QTest::newRow("case ignored") << QStringList{u"/f/b"_s, u"/f/C"_s, u"/f/a"_s}
                                  << QStringList{u"/f/a"_s, u"/f/b"_s, u"/f/C"_s};
    QTest::newRow("umlaut beside its letter") << QStringList{u"/f/b"_s, u"/f/ä"_s, u"/f/z"_s}
                                              << QStringList{u"/f/ä"_s, u"/f/b"_s, u"/f/z"_s};
    QTest::newRow("ties broken by exact text")
        << QStringList{u"/f/a"_s, u"/f/A"_s} << QStringList{u"/f/A"_s, u"/f/a"_s};
    QTest::newRow("leading zeros")
        << QStringList{u"/f/f100"_s, u"/f/f002"_s, u"/f/f001"_s, u"/f/f000"_s}
        << QStringList{u"/f/f000"_s, u"/f/f001"_s, u"/f/f002"_s, u"/f/f100"_s};
    QTest::newRow("accent before case") << QStringList{u"/f/Äb"_s, u"/f/ab"_s, u"/f/Ab"_s}
                                        << QStringList{u"/f/Ab"_s, u"/f/ab"_s, u"/f/Äb"_s};
    // "/F/a", "/f/a" and "/F/b" show that file names are compared before a folder's case is. The
    // two folders differing only in case do not separate "a" from "a".
    QTest::newRow("a folder's case yields to the file name")
        << QStringList{u"/F/b"_s, u"/f/a"_s, u"/F/a"_s}
        << QStringList{u"/F/a"_s, u"/f/a"_s, u"/F/b"_s};
    QTest::newRow("sub-folders between files")
        << QStringList{u"/f/c.jpg"_s, u"/f/b/x.jpg"_s, u"/f/a.jpg"_s}
        << QStringList{u"/f/a.jpg"_s, u"/f/b/x.jpg"_s, u"/f/c.jpg"_s};
    // Windows' word sort weighs a hyphen less than a letter, so that "co-op"
    // sorts beside "coop", after it.
    QTest::newRow("blank and punctuation")
        << QStringList{u"/f/a-b"_s, u"/f/a b"_s, u"/f/a_b"_s, u"/f/ab"_s}
#ifdef Q_OS_WIN
        << QStringList{u"/f/a b"_s, u"/f/a_b"_s, u"/f/ab"_s, u"/f/a-b"_s};
#else
        << QStringList{u"/f/a b"_s, u"/f/a_b"_s, u"/f/a-b"_s, u"/f/ab"_s};
#endif
    // Identical paths are both kept; nothing is dropped as a duplicate.
    QTest::newRow("duplicates kept")
        << QStringList{u"/f/x"_s, u"/f/x"_s} << QStringList{u"/f/x"_s, u"/f/x"_s};
}

// The same expected order must come from one drop and from one path per drop. So merging single
// rows into a sorted list must agree with sorting a whole batch.
void TestFileListModel::naturalOrder()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, listed);
    FileListModel oneDrop;
    oneDrop.addRows(dropped);
    QCOMPARE(paths(oneDrop), listed);

    FileListModel oneByOne;
    for (const QString &path : dropped)
        oneByOne.addRows({path});
    QCOMPARE(paths(oneByOne), listed);
}

// The separator given to the model decides where a file name starts. A path without one is its own
// name, and "/" leaves an empty name.
void TestFileListModel::plainNames_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("slash") << QChar(u'/') << u"/f/Bild 1.jpg"_s << u"Bild 1.jpg"_s;
    QTest::newRow("backslash") << QChar(u'\\') << u"C:\\Fotos\\Hafen.jpg"_s << u"Hafen.jpg"_s;
    QTest::newRow("no separator") << QChar(u'/') << u"README"_s << u"README"_s;
    QTest::newRow("root") << QChar(u'/') << u"/"_s << QString();
}

// A new row shows its file name until a preview run names it.
void TestFileListModel::plainNames()
{
    QFETCH(QChar, separator);
    QFETCH(QString, path);
    QFETCH(QString, name);
    FileListModel model(separator);
    model.addRows({path});
    QCOMPARE(model.newName(0), name);
    QCOMPARE(model.data(model.index(0, FileListModel::NewNameColumn)).toString(), name);
}

// Names a preview run gave stay beside their paths when a later drop merges
// rows in between, the empty name of a row the mask left nothing of included.
void TestFileListModel::namesStayBesideTheirPaths()
{
    // Only the three rows present at the preview run get names from it. The expected list shows b,
    // d and README renamed, while a and c, added later, show their plain file names.
    FileListModel model(u'/');
    model.addRows({u"/f/d.txt"_s, u"/f/b.txt"_s, u"/f/README"_s});
    model.updateNames(PreviewRun(u"!X", u""_s, u'/'));
    model.addRows({u"/f/c.txt"_s, u"/f/a.txt"_s});
    QCOMPARE(paths(model), (QStringList{u"/f/a.txt"_s, u"/f/b.txt"_s, u"/f/c.txt"_s, u"/f/d.txt"_s,
                                        u"/f/README"_s}));
    const QStringList names = {u"a.txt"_s, u"X.txt"_s, u"c.txt"_s, u"X.txt"_s, u"X"_s};
    for (qsizetype i = 0; i < model.size(); ++i)
        QCOMPARE(model.newName(i), names.at(i));

    // This second run leaves README with an empty name. After e.txt is merged, README sorts to row
    // 5, behind e.txt at row 4, and still keeps its empty name there.
    model.updateNames(PreviewRun(u"!", u""_s, u'/'));
    model.addRows({u"/f/e.txt"_s});
    QCOMPARE(model.newName(5), u""_s);
    QCOMPARE(model.newName(4), u"e.txt"_s);
}

// Twenty seeded batches drawn from 3 folders × 60 numbers repeat many paths. The merged list must
// equal one std::sort of all of them. With no preview run, every name stays the last path section.
void TestFileListModel::mergeEqualsOneSort()
{
    QRandomGenerator random(7);
    QStringList all;
    FileListModel model(u'/');
    for (int batch = 0; batch < 20; ++batch) {
        QStringList dropped;
        for (int i = 0, n = random.bounded(1, 40); i < n; ++i)
            dropped.append(u"/d%1/Bild %2.jpg"_s.arg(random.bounded(3)).arg(random.bounded(60)));
        model.addRows(dropped);
        all += dropped;
    }
    // std::sort is not stable, but exact text breaks ties, so only identical strings compare
    // equal, and their relative order cannot show.
    std::sort(all.begin(), all.end(),
              [&](const QString &a, const QString &b) { return model.lessThan(a, b); });
    QCOMPARE(paths(model), all);
    for (qsizetype i = 0; i < model.size(); ++i)
        QCOMPARE(model.newName(i), model.path(i).section(u'/', -1));
}

// However a drop is sorted, its order is the comparison's, for every kind of
// character a file name mixes.
QStringList TestFileListModel::randomPaths(int count, quint32 seed)
{
    // Case pairs, umlauts, an accented letter, ß, digits, a blank and punctuation, so one
    // comparison meets every kind of character together.
    const QString letters = u"aAäÄbBeEéÉß0123456789 _-.()"_s;
    // The fixed seed makes each call with the same seed return the same list.
    QRandomGenerator random(seed);
    const auto word = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += letters.at(random.bounded(int(letters.size())));
        return text;
    };
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(u'/' + word(random.bounded(1, 4)) + u'/' + word(random.bounded(1, 8)));
    return paths;
}

// 2000 random paths in one drop must come out exactly as std::sort with the model's comparison
// puts them.
void TestFileListModel::sortEqualsTheComparison()
{
    QStringList dropped = randomPaths(2000, 11);
    FileListModel model(u'/');
    model.addRows(dropped);
    std::sort(dropped.begin(), dropped.end(),
              [&](const QString &a, const QString &b) { return model.lessThan(a, b); });
    QCOMPARE(paths(model), dropped);
}

// Batch after batch of a series is merged by the keys kept from the one
// before; whatever comes between, the list ends as one drop of them all.
void TestFileListModel::aSeriesListsAsOneDrop_data()
{
    using Arrival = FileListModel::Arrival;
    QTest::addColumn<QList<int>>("sizes");        // of the batches, one after another
    QTest::addColumn<QList<Arrival>>("arrivals"); // of each batch
    QTest::addColumn<int>("removedAfter");        // the batch after which row 0 goes; -1: none

    // Each data row's batch sizes add up to 2000, so each row slices the same 2000 paths from seed
    // 23, only cut differently.
    const Arrival series = Arrival::InASeries;
    QTest::newRow("three large") << QList<int>{700, 700, 600} << QList<Arrival>(3, series) << -1;
    QTest::newRow("small ones into a long list")
        << QList<int>{1500, 3, 1, 496} << QList<Arrival>(4, series) << -1;
    QTest::newRow("a drop between")
        << QList<int>{800, 400, 800} << QList<Arrival>{series, Arrival::Alone, series} << -1;
    QTest::newRow("a row taken off between")
        << QList<int>{800, 400, 800} << QList<Arrival>(3, series) << 1;
}

// listed collects every path that has been added, minus any row taken off. A second model fed
// listed in one drop gives the order the batched model must match.
void TestFileListModel::aSeriesListsAsOneDrop()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QList<FileListModel::Arrival>, arrivals);
    QFETCH(int, removedAfter);
    const QStringList all = randomPaths(2000, 23);

    FileListModel inBatches(u'/');
    QStringList listed;
    qsizetype from = 0;
    for (qsizetype batch = 0; batch < sizes.size(); ++batch) {
        const QStringList paths = all.mid(from, sizes[batch]);
        from += sizes[batch];
        inBatches.addRows(PathBatch(paths), arrivals[batch]);
        listed += paths;
        if (batch == removedAfter) {
            // Row 0's path is read before the row is removed. removeOne drops just one equal path,
            // and identical strings cannot be told apart.
            listed.removeOne(inBatches.path(0));
            inBatches.removeRowsAt({0});
        }
    }
    FileListModel atOnce(u'/');
    atOnce.addRows(listed);
    QCOMPARE(paths(inBatches), paths(atOnce));
}

// n starts at row 1. After a, z and b are merged, the order is a, b, m, n, z, so the persistent
// index must follow n to row 3 and still read its name.
void TestFileListModel::persistentIndexFollowsItsRow()
{
    FileListModel model(u'/');
    model.addRows({u"/f/m"_s, u"/f/n"_s});
    const QPersistentModelIndex n = model.index(1, FileListModel::NewNameColumn);
    model.addRows({u"/f/a"_s, u"/f/z"_s, u"/f/b"_s});
    QCOMPARE(n.row(), 3);
    QCOMPARE(n.data().toString(), u"n"_s);
}

void TestFileListModel::removedRowsLeaveTheOthersAsShown_data()
{
    QTest::addColumn<QList<qsizetype>>("removed");
    QTest::addColumn<QStringList>("names"); // of the rows left
    QTest::addColumn<qsizetype>("refusedRow");
    QTest::addColumn<bool>("reset"); // one reset rather than one removal

    // Removing row 1 alone sends one rowsRemoved. The refused row 2 ("c") moves up to row 1 with
    // its names n0, n2 and n3.
    QTest::newRow("one row") << QList<qsizetype>{1} << QStringList{u"n0"_s, u"n2"_s, u"n3"_s}
                             << qsizetype(1) << false;
    // Rows 0 and 3 are not next to each other, so the views get one reset instead. Refused "c"
    // again ends at row 1.
    QTest::newRow("rows apart") << QList<qsizetype>{0, 3} << QStringList{u"n1"_s, u"n2"_s}
                                << qsizetype(1) << true;
    // With every row gone, no row is refused, and the list reset is expected.
    QTest::newRow("all") << QList<qsizetype>{0, 1, 2, 3} << QStringList() << qsizetype(-1) << true;
}

// The rows left keep the names they showed and the disk's mark, each at the
// row it moved to; the views hear of it once.
void TestFileListModel::removedRowsLeaveTheOthersAsShown()
{
    QFETCH(QList<qsizetype>, removed);
    QFETCH(QStringList, names);
    QFETCH(qsizetype, refusedRow);
    QFETCH(bool, reset);

    FileListModel model(u'/');
    model.addRows({u"/f/a"_s, u"/f/b"_s, u"/f/c"_s, u"/f/d"_s});
    model.updateNames(PreviewRun(u"n/a#1/e"_s, u""_s, u'/'));
    // Marks row 2 as failed, with "Grund" as the text its tooltip must still show after the move.
    model.showRefusals({{2, u"Grund"_s}});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    model.removeRowsAt(removed);
    // Exactly one notice, either a reset or a removal, must reach the views.
    QCOMPARE(resets.size() + removals.size(), 1);
    QCOMPARE(resets.size() == 1, reset);
    QStringList shown;
    for (qsizetype row = 0; row < model.size(); ++row) {
        shown.append(model.newName(row));
        QCOMPARE(model.fails(row), row == refusedRow);
    }
    QCOMPARE(shown, names);
    if (refusedRow >= 0)
        QCOMPARE(model.index(int(refusedRow), FileListModel::NewNameColumn)
                     .data(Qt::ToolTipRole)
                     .toString(),
                 u"Grund"_s);
    // The rows left still carry preview names, so the names count as plain only once the list is
    // empty.
    QCOMPARE(model.namesArePlain(), names.isEmpty());
}

void TestFileListModel::marksMoveWithTheirRows_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QList<int>>("marked");

    // b and d are listed; adding c and a gives a, b, c, d, so the TargetExists mark on d must move
    // to row 3.
    QTest::newRow("between the rows") << QStringList{u"/f/c"_s, u"/f/a"_s} << QList<int>{3};
    // Adding e gives b, d, e: d keeps its mark at row 1, and e arrives unmarked.
    QTest::newRow("after the rows") << QStringList{u"/f/e"_s} << QList<int>{1};
}

// Rows that arrive come unmarked until the next check; the rows already
// listed keep their marks wherever they go.
void TestFileListModel::marksMoveWithTheirRows()
{
    QFETCH(QStringList, added);
    QFETCH(QList<int>, marked);
    FileListModel model(u'/');
    model.addRows(QStringList{u"/f/b"_s, u"/f/d"_s});
    // The outcomes go in row order: b was renamed, and only d, whose target exists, counts as
    // failing.
    model.showOutcomes({RenameOutcome::Renamed, RenameOutcome::TargetExists});
    model.addRows(added);
    QList<int> rows;
    for (qsizetype row = 0; row < model.size(); ++row) {
        if (model.fails(row))
            rows.append(int(row));
    }
    QCOMPARE(rows, marked);
}

QTEST_GUILESS_MAIN(TestFileListModel)
#include "tst_filelistmodel.moc"

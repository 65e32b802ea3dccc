// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetree.h"
#include "fusemount.h"
#include "kernelrefusal.h"
#include "rename/batchplan.h"
#include "rename/batchrename.h"
#include "rename/pathparts.h"
#include "rename/renamecheck.h"
#include "rename/renamedbatch.h"
#include "rename/renameentry.h"
#include "renamerows.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

class TestBatchRename : public QObject {
    Q_OBJECT

private slots:
    void batch_data();
    void batch();
    void report_data();
    void report();
    void faultsReported();
    void plannedBatch_data();
    void plannedBatch();
    void batchTakenBack_data();
    void batchTakenBack();
    void killedShiftLosesNothing();
    void randomBatchesLoseNothing();
    void racingProcessReplacesNothing_data();
    void racingProcessReplacesNothing();
    void savingProcessRacesTheReservation_data();
    void savingProcessRacesTheReservation();
    void folderSwappedForALink_data();
    void folderSwappedForALink();
    void folderSwappedDuringABatch_data();
    void folderSwappedDuringABatch();
    void killedBatchLeavesNoReservation();
};

void TestBatchRename::batch_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("paths"); // as listed, row by row
    QTest::addColumn<QStringList>("newNames");
    QTest::addColumn<int>("failed");
    QTest::addColumn<QStringList>("after");

    using L = QStringList;
    const L ab = {u"a"_s, u"b"_s};
    QTest::newRow("three files") << L{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}
                                 << L{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}
                                 << L{u"Bild1.jpg"_s, u"Bild2.jpg"_s, u"Bild3.jpg"_s} << 0
                                 << L{u"Bild1.jpg=a.txt"_s, u"Bild2.jpg=b.txt"_s,
                                      u"Bild3.jpg=c.txt"_s};
    QTest::newRow("unchanged name") << L{u"a"_s} << L{u"a"_s} << L{u"a"_s} << 0 << L{u"a=a"_s};
    QTest::newRow("unchanged name of a missing entry") << L{} << L{u"a"_s} << L{u"a"_s} << 0 << L{};
    QTest::newRow("empty new name") << L{u"a"_s} << L{u"a"_s} << L{QString()} << 0 << L{u"a=a"_s};
    QTest::newRow("duplicate targets")
        << ab << ab << L{u"x"_s, u"x"_s} << 1 << L{u"b=b"_s, u"x=a"_s};
    QTest::newRow("chain") << ab << ab << L{u"b"_s, u"c"_s} << 1 << L{u"a=a"_s, u"c=b"_s};
    QTest::newRow("swap") << ab << ab << L{u"b"_s, u"a"_s} << 2 << L{u"a=a"_s, u"b=b"_s};
    QTest::newRow("listed twice") << L{u"a"_s} << L{u"a"_s, u"a"_s} << L{u"b"_s, u"c"_s} << 1
                                  << L{u"b=a"_s};
    QTest::newRow("directory before a file in it")
        << L{u"d/"_s, u"d/f"_s} << L{u"d"_s, u"d/f"_s} << L{u"e"_s, u"g"_s} << 1
        << L{u"e/"_s, u"e/f=d/f"_s};
    QTest::newRow("a directory's rows after it moved away")
        << L{u"d/"_s, u"d/a"_s, u"d/b"_s} << L{u"d/a"_s, u"d"_s, u"d/b"_s}
        << L{u"x"_s, u"e"_s, u"y"_s} << 1 << L{u"e/"_s, u"e/b=d/b"_s, u"e/x=d/a"_s};
    QTest::newRow("back in a directory after another")
        << L{u"d/"_s, u"d/a"_s, u"b"_s, u"d/c"_s} << L{u"d/a"_s, u"b"_s, u"d/c"_s}
        << L{u"x"_s, u"y"_s, u"z"_s} << 0 << L{u"d/"_s, u"d/x=d/a"_s, u"d/z=d/c"_s, u"y=b"_s};
    QTest::newRow("into an existing subdirectory")
        << L{u"a"_s, u"sub/"_s} << L{u"a"_s} << L{u"sub/b"_s} << 0 << L{u"sub/"_s, u"sub/b=a"_s};
    QTest::newRow("into a missing subdirectory")
        << L{u"a"_s} << L{u"a"_s} << L{u"none/b"_s} << 1 << L{u"a=a"_s};
    QTest::newRow("name longer than 255 bytes") // 128 characters
        << L{u"a"_s} << L{u"a"_s} << L{QString(128, u'ä')} << 1 << L{u"a=a"_s};
    QTest::newRow("case only") << L{u"a.txt"_s} << L{u"a.txt"_s} << L{u"A.TXT"_s} << 0
                               << L{u"A.TXT=a.txt"_s};
    QTest::newRow("onto an existing directory")
        << L{u"a"_s, u"d/"_s} << L{u"a"_s} << L{u"d"_s} << 1 << L{u"a=a"_s, u"d/"_s};
    // Names that lead out of the entry's directory, or to no entry in it, are
    // not tried; the rows beside them go on.
    QTest::newRow("out of the directory")
        << L{u"sub/"_s, u"sub/a"_s, u"sub/b"_s} << L{u"sub/a"_s, u"sub/b"_s}
        << L{u"../_a"_s, u"_b"_s} << 1 << L{u"sub/"_s, u"sub/_b=sub/b"_s, u"sub/a=sub/a"_s};
    QTest::newRow("down and out again")
        << L{u"a"_s, u"sub/"_s} << L{u"a"_s} << L{u"sub/../b"_s} << 1 << L{u"a=a"_s, u"sub/"_s};
    QTest::newRow("empty part") << L{u"a"_s, u"sub/"_s} << L{u"a"_s} << L{u"sub//b"_s} << 1
                                << L{u"a=a"_s, u"sub/"_s};
    QTest::newRow("trailing separator") << L{u"d/"_s} << L{u"d"_s} << L{u"e/"_s} << 1 << L{u"d/"_s};
    QTest::newRow("the directory itself")
        << L{u"a"_s} << L{u"a"_s} << L{u"."_s} << 1 << L{u"a=a"_s};
    QTest::newRow("the parent directory") << L{u"sub/"_s, u"sub/a"_s} << L{u"sub/a"_s} << L{u".."_s}
                                          << 1 << L{u"sub/"_s, u"sub/a=sub/a"_s};
    // A folder part that is a link could lead anywhere: it is never followed.
    QTest::newRow("into a linked folder")
        << L{u"a"_s, u"real/"_s, u"lnk->real"_s} << L{u"a"_s} << L{u"lnk/b"_s} << 1
        << L{u"a=a"_s, u"lnk->real"_s, u"real/"_s};
    QTest::newRow("through a linked folder below a real one")
        << L{u"a"_s, u"real/"_s, u"sub/"_s, u"sub/lnk->../real"_s} << L{u"a"_s} << L{u"sub/lnk/b"_s}
        << 1 << L{u"a=a"_s, u"real/"_s, u"sub/"_s, u"sub/lnk->real"_s};
    QTest::newRow("a linked folder as the last part")
        << L{u"a"_s, u"real/"_s, u"lnk->real"_s} << L{u"a"_s} << L{u"lnk"_s} << 1
        << L{u"a=a"_s, u"lnk->real"_s, u"real/"_s};
    QTest::newRow("dots inside a name")
        << L{u"a"_s} << L{u"a"_s} << L{u"..a..b."_s} << 0 << L{u"..a..b.=a"_s};
}

void TestBatchRename::batch()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, newNames);
    QFETCH(int, failed);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), entries));
    BatchRename batch(u'/');
    for (qsizetype i = 0; i < paths.size(); ++i)
        batch.renameRow(dir.filePath(paths.at(i)), newNames.at(i));
    QCOMPARE(FileTree::list(dir.path()), after);
    QCOMPARE(batch.failureCount(), failed);
    QCOMPARE(batch.rowCount(), paths.size());
    QCOMPARE(batch.failureReport().isEmpty(), failed == 0);
}

// Rows of missing entries fail with "no such file"; the others are renamed.
void TestBatchRename::report_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("tail"); // the last line after the listed rows

    QTest::newRow("one of one") << 1 << 1 << u"1 von 1 Eintrag konnte nicht umbenannt werden:"_s
                                << QString();
    QTest::newRow("one of three") << 3 << 1 << u"1 von 3 Einträgen konnte nicht umbenannt werden:"_s
                                  << QString();
    QTest::newRow("two of three") << 3 << 2
                                  << u"2 von 3 Einträgen konnten nicht umbenannt werden:"_s
                                  << QString();
    QTest::newRow("twenty listed")
        << 20 << 20 << u"20 von 20 Einträgen konnten nicht umbenannt werden:"_s << QString();
    QTest::newRow("one more") << 21 << 21
                              << u"21 von 21 Einträgen konnten nicht umbenannt werden:"_s
                              << u"und 1 weiterer Eintrag."_s;
    QTest::newRow("five more") << 30 << 25
                               << u"25 von 30 Einträgen konnten nicht umbenannt werden:"_s
                               << u"und 5 weitere Einträge."_s;
    QTest::newRow("thousands, counted as German writes them")
        << 1200 << 1100 << u"1.100 von 1.200 Einträgen konnten nicht umbenannt werden:"_s
        << u"und 1.080 weitere Einträge."_s;
}

void TestBatchRename::report()
{
    QFETCH(int, rows);
    QFETCH(int, failing);
    QFETCH(QString, headline);
    QFETCH(QString, tail);

    QTemporaryDir dir;
    BatchRename batch(u'/');
    QStringList expected = {headline};
    for (int i = 0; i < rows; ++i) {
        const QString name = u"f%1.txt"_s.arg(i);
        const bool fails = i < failing;
        if (!fails)
            QVERIFY(FileTree::make(dir.path(), {name}));
        batch.renameRow(dir.filePath(name), u"neu %1.txt"_s.arg(i));
        if (fails && i < BatchRename::listedFailures)
            expected.append(name + u" → neu %1.txt: "_s.arg(i) + Failure::ofNative(ENOENT).text);
    }
    if (!tail.isEmpty())
        expected.append(tail);
    QCOMPARE(batch.failureReport().split(u'\n'), expected);
    QCOMPARE(batch.failureCount(), failing);
}

// Each such row is named in the message with its reason, and nothing of it
// reached the disk.
void TestBatchRename::faultsReported()
{
    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), {u"sub/"_s, u"sub/a"_s, u"sub/b"_s, u"sub/c"_s}));
    BatchRename batch(u'/');
    batch.renameRow(dir.filePath(u"sub/a"_s), u"../a"_s);
    batch.renameRow(dir.filePath(u"sub/b"_s), u"x//b"_s);
    batch.renameRow(dir.filePath(u"sub/c"_s), u"./c"_s);
    QCOMPARE(batch.failureReport().split(u'\n'),
             (QStringList{u"3 von 3 Einträgen konnten nicht umbenannt werden:"_s,
                          u"a → ../a: Der neue Name führt aus dem Ordner hinaus."_s,
                          u"b → x//b: Der neue Name hat einen leeren Teil."_s,
                          u"c → ./c: Der neue Name hat einen Teil „.“."_s}));
    QCOMPARE(FileTree::list(dir.path()),
             (QStringList{u"sub/"_s, u"sub/a=sub/a"_s, u"sub/b=sub/b"_s, u"sub/c=sub/c"_s}));
}

void TestBatchRename::plannedBatch_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("rows");    // "old>new name", as listed
    QTest::addColumn<QStringList>("refused"); // steps the disk refuses, "from>to" by name
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("failures"); // the report's lines after its headline

    using L = QStringList;
    const QString denied = Failure::ofNative(EACCES).text;
    const QString exists = Failure::ofNative(EEXIST).text;
    const auto waits = [](int row) {
        return u"Wartet auf Zeile %1, die nicht umbenannt wurde."_s.arg(row);
    };
    const L f123 = {u"f1"_s, u"f2"_s, u"f3"_s};
    const L shift = {u"f1>f2"_s, u"f2>f3"_s, u"f3>f4"_s};
    const L swap = {u"a>b"_s, u"b>a"_s};
    const L ring = {u"a>b"_s, u"b>c"_s, u"c>a"_s};
    QTest::newRow("shift up") << f123 << shift << L{} << L{u"f2=f1"_s, u"f3=f2"_s, u"f4=f3"_s}
                              << L{};
    QTest::newRow("shift up, listed in another order")
        << f123 << L{u"f3>f4"_s, u"f1>f2"_s, u"f2>f3"_s} << L{}
        << L{u"f2=f1"_s, u"f3=f2"_s, u"f4=f3"_s} << L{};
    QTest::newRow("shift down") << L{u"f2"_s, u"f3"_s} << L{u"f2>f1"_s, u"f3>f2"_s} << L{}
                                << L{u"f1=f2"_s, u"f2=f3"_s} << L{};
    QTest::newRow("swap") << L{u"a"_s, u"b"_s} << swap << L{} << L{u"a=b"_s, u"b=a"_s} << L{};
    QTest::newRow("ring of three")
        << L{u"a"_s, u"b"_s, u"c"_s} << ring << L{} << L{u"a=c"_s, u"b=a"_s, u"c=b"_s} << L{};
    QTest::newRow("ring, temporary name taken")
        << L{u"a"_s, u"b"_s, u".a.taufwerk"_s} << swap << L{}
        << L{u".a.taufwerk=.a.taufwerk"_s, u"a=b"_s, u"b=a"_s} << L{};
    QTest::newRow("ring, its last step refused")
        << L{u"a"_s, u"b"_s} << swap << L{u".a.taufwerk>b"_s} << L{u"a=a"_s, u"b=b"_s}
        << L{u"a → b: "_s + denied, u"b → a: "_s + waits(1)};
    QTest::newRow("ring, a step between refused")
        << L{u"a"_s, u"b"_s, u"c"_s} << ring << L{u"b>c"_s} << L{u"a=a"_s, u"b=b"_s, u"c=c"_s}
        << L{u"a → b: "_s + waits(2), u"b → c: "_s + denied, u"c → a: "_s + waits(1)};
    QTest::newRow("ring, stepping aside refused")
        << L{u"a"_s, u"b"_s} << swap << L{u"a>.a.taufwerk"_s} << L{u"a=a"_s, u"b=b"_s}
        << L{u"a → b: "_s + denied, u"b → a: "_s + waits(1)};
    QTest::newRow("ring, even the way back refused")
        << L{u"a"_s, u"b"_s} << swap << L{u".a.taufwerk>b"_s, u".a.taufwerk>a"_s}
        << L{u".a.taufwerk=a"_s, u"b=b"_s}
        << L{u"a → b: "_s + denied + u" (liegt jetzt unter .a.taufwerk)"_s,
             u"b → a: "_s + waits(1)};
    QTest::newRow("a chain fails with its head")
        << f123 << shift << L{u"f3>f4"_s} << L{u"f1=f1"_s, u"f2=f2"_s, u"f3=f3"_s}
        << L{u"f1 → f2: "_s + waits(2), u"f2 → f3: "_s + waits(3), u"f3 → f4: "_s + denied};
    QTest::newRow("a chain's head held by a file not listed")
        << L{u"f1"_s, u"f2"_s, u"f3"_s} << L{u"f1>f2"_s, u"f2>f3"_s} << L{}
        << L{u"f1=f1"_s, u"f2=f2"_s, u"f3=f3"_s}
        << L{u"f1 → f2: "_s + waits(2), u"f2 → f3: "_s + exists};
    QTest::newRow("a name a ring gives again")
        << L{u"a"_s, u"b"_s, u"x"_s} << L{u"x>a"_s, u"a>b"_s, u"b>a"_s} << L{}
        << L{u"a=b"_s, u"b=a"_s, u"x=x"_s} << L{u"x → a: "_s + exists};
    QTest::newRow("a folder moves before a file takes its name")
        << L{u"d/"_s, u"d/f"_s, u"x"_s} << L{u"x>d"_s, u"d>e"_s} << L{}
        << L{u"d=x"_s, u"e/"_s, u"e/f=d/f"_s} << L{};
    QTest::newRow("into a subfolder, onto a name freed there")
        << L{u"a"_s, u"sub/"_s, u"sub/b"_s} << L{u"a>sub/b"_s, u"sub/b>c"_s} << L{}
        << L{u"sub/"_s, u"sub/b=a"_s, u"sub/c=sub/b"_s} << L{};
}

// Whole batches as "Umbenennen" renames them: each name the batch frees is
// free when its row comes, a ring goes round through a temporary name, and
// where the disk refuses a step nothing is left half done: the rows waiting
// for it fail with it, and a ring goes back to its old names.
void TestBatchRename::plannedBatch()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, after);
    QFETCH(QStringList, failures);

    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), entries));
    QStringList paths, newNames;
    for (const QString &row : rows) {
        paths.append(dir.filePath(row.section(u'>', 0, 0)));
        newNames.append(row.section(u'>', 1));
    }
    BatchRename batch(u'/');
    batch.setStep([&refused](const QString &from, const QString &to) -> std::optional<Failure> {
        const auto name = [](const QString &path) {
            return PathParts::of(path, u'/').fileName(path).toString();
        };
        if (refused.contains(name(from) + u'>' + name(to)))
            return Failure::ofNative(EACCES);
        return EntryRenamer().rename(from, to);
    });
    const QList<BatchRename::RowEnd> ends = batch.renameAll(renameRows(paths, newNames));
    QCOMPARE(FileTree::list(dir.path()), after);
    QCOMPARE(batch.failureReport().split(u'\n').mid(1), failures);
    QCOMPARE(ends.size(), rows.size());
    for (const BatchRename::RowEnd &end : ends)
        QVERIFY(end.state != BatchRename::RowEnd::NotTried);
}

void TestBatchRename::batchTakenBack_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("rows"); // "old>new name", as listed

    using L = QStringList;
    QTest::newRow("shift up") << L{u"f1"_s, u"f2"_s, u"f3"_s}
                              << L{u"f1>f2"_s, u"f2>f3"_s, u"f3>f4"_s};
    QTest::newRow("swap") << L{u"a"_s, u"b"_s} << L{u"a>b"_s, u"b>a"_s};
    QTest::newRow("ring of three") << L{u"a"_s, u"b"_s, u"c"_s} << L{u"a>b"_s, u"b>c"_s, u"c>a"_s};
    QTest::newRow("into a subfolder") << L{u"a"_s, u"sub/"_s} << L{u"a>sub/b"_s};
    QTest::newRow("two folders") << L{u"x/"_s, u"x/a"_s, u"y/"_s, u"y/a"_s, u"z"_s}
                                 << L{u"x/a>b"_s, u"y/a>b"_s, u"z>a"_s};
}

// The batch tells of every entry it moved, rings included; kept by their
// folders and names, the entries go back to their old names through a batch
// of their own.
void TestBatchRename::batchTakenBack()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, rows);

    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), entries));
    const QStringList before = FileTree::list(dir.path());
    QStringList paths, newNames;
    QSet<std::pair<QString, QString>> moves;
    for (const QString &row : rows) {
        paths.append(dir.filePath(row.section(u'>', 0, 0)));
        newNames.append(row.section(u'>', 1));
        const QStringView folder = PathParts::of(paths.last(), u'/').directory(paths.last());
        moves.insert({paths.last(), folder.toString() + newNames.last()});
    }
    BatchRename batch(u'/');
    RenamedBatch renamed(u'/');
    batch.setMoved(
        [&renamed](const QString &from, const QString &to) { renamed.append(from, to); });
    batch.renameAll(renameRows(paths, newNames));
    QCOMPARE(batch.failureCount(), 0);
    QVERIFY(FileTree::list(dir.path()) != before);
    QSet<std::pair<QString, QString>> kept;
    for (qsizetype entry = 0; entry < renamed.size(); ++entry)
        kept.insert({renamed.oldPath(entry), renamed.newPath(entry)});
    QCOMPARE(kept, moves);
    QCOMPARE(renamed.size(), rows.size());

    BatchRename takeBack(u'/');
    const QList<BatchRename::RowEnd> ends = takeBack.moveAllReported(renamed.backwards());
    QCOMPARE(FileTree::list(dir.path()), before);
    QCOMPARE(takeBack.failureReport(), QString());
    for (const BatchRename::RowEnd &end : ends)
        QCOMPARE(end.state, BatchRename::RowEnd::Done);
}

namespace {

// A simulated disk: relative path -> the path the entry had when it was made.
using Simulation = QMap<QString, QString>;

QString parentOf(const QString &path)
{
    return path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 0));
}

bool isDirectory(const Simulation &disk, const QString &path)
{
    return disk.value(path).endsWith(u'/');
}

// What one rename that never replaces does, moving a directory's content along.
bool simulateRename(Simulation &disk, const QString &from, const QString &to)
{
    const QString parent = parentOf(to);
    if (!disk.contains(from) || disk.contains(to) ||
        (!parent.isEmpty() && !isDirectory(disk, parent)) ||
        (isDirectory(disk, from) && to.startsWith(from + u'/')))
        return false;
    Simulation moved;
    for (auto it = disk.begin(); it != disk.end();) {
        if (it.key() == from || it.key().startsWith(from + u'/')) {
            moved.insert(to + it.key().mid(from.size()), it.value());
            it = disk.erase(it);
        } else {
            ++it;
        }
    }
    disk.insert(moved);
    return true;
}

// Files hold the path they were made with; a directory keeps it in ".id".
Simulation makeRandomTree(const QString &root, QRandomGenerator &random)
{
    Simulation disk;
    const auto make = [&](const QString &path, bool directory) {
        if (directory) {
            QDir().mkpath(root + u'/' + path);
            disk.insert(path, path + u'/');
            FileTree::make(root, {path + u"/.id"_s});
        } else {
            FileTree::make(root, {path});
            disk.insert(path, path);
        }
    };
    FileTree::makeRandom(random, 4, make);
    return disk;
}

Simulation readTree(const QString &root)
{
    Simulation disk;
    for (const QString &entry : FileTree::list(root)) {
        const qsizetype equals = entry.indexOf(u'=');
        const QString path = entry.left(equals);
        if (path.endsWith(u"/.id"_s))
            disk.insert(parentOf(path), entry.mid(equals + 1).chopped(3)); // "d/.id" -> "d/"
        else if (equals >= 0)
            disk.insert(path, entry.mid(equals + 1));
    }
    return disk;
}

QString randomNewName(QRandomGenerator &random, const QString &current)
{
    const QString names[] = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    const QString name = names[random.bounded(5)];
    switch (random.bounded(8)) {
    case 0:
        return QString();
    case 1:
        return current;
    case 2:
    case 3:
        return names[random.bounded(5)] + u'/' + name; // into a subdirectory
    default:
        return name;
    }
}

} // namespace

// Random batches over small trees full of collisions, chains, swaps and
// subdirectories: whatever fails, every entry made is still there with its
// content, at its old path or where its rows took it.
void TestBatchRename::randomBatchesLoseNothing()
{
    for (quint32 seed = 1; seed <= 300 * STRESS_FACTOR; ++seed) {
        QRandomGenerator random(seed);
        QTemporaryDir dir;
        Simulation disk = makeRandomTree(dir.path(), random);
        const QStringList made = disk.keys();
        if (made.isEmpty())
            continue;
        BatchRename batch(u'/');
        qsizetype failures = 0;
        for (int row = 0, rows = 1 + random.bounded(8); row < rows; ++row) {
            const QString path = made.at(random.bounded(int(made.size())));
            const qsizetype fileStart = path.lastIndexOf(u'/') + 1;
            const QString newName = randomNewName(random, path.mid(fileStart));
            batch.renameRow(dir.filePath(path), newName);
            const QString newPath = path.left(fileStart) + newName;
            if (!newName.isEmpty() && newPath != path && !simulateRename(disk, path, newPath))
                ++failures;
        }
        const Simulation onDisk = readTree(dir.path());
        QStringList kept = onDisk.values();
        kept.sort();
        QStringList expected = disk.values();
        expected.sort();
        const QByteArray where = "seed " + QByteArray::number(seed);
        QVERIFY2(kept == expected, where); // nothing lost, nothing replaced
        QVERIFY2(onDisk == disk, where);   // each entry where its rows took it
        QVERIFY2(batch.failureCount() == failures, where);
    }
}

namespace {

// Another process that keeps taking the target names and letting them go
// again until it is destroyed: it creates each one that is free, never
// replacing anything, and deletes it again later. Should a rename ever
// replace one of its files, it deletes the renamed entry as its own.
//
// Sweeping, it passes over all names, creating on one pass what it deletes on
// the next. Following the batch, it takes and frees the one name the batch
// is at, over and over, until the batch moves on: the sharpest race.
class NameRacer {
public:
    // The row the batch is at, where the racer can see it.
    class Front {
    public:
        Front()
            : m_row(static_cast<std::atomic<int> *>(::mmap(nullptr, sizeof(std::atomic<int>),
                                                           PROT_READ | PROT_WRITE,
                                                           MAP_SHARED | MAP_ANONYMOUS, -1, 0)))
        {
            if (m_row != MAP_FAILED)
                new (m_row) std::atomic<int>(-1);
        }
        ~Front()
        {
            if (isValid())
                ::munmap(m_row, sizeof(std::atomic<int>));
        }
        bool isValid() const { return m_row != MAP_FAILED; }
        void set(int row) { m_row->store(row); }
        int row() const { return m_row->load(); }

    private:
        std::atomic<int> *m_row;
    };

    explicit NameRacer(const QStringList &paths, const Front *front = nullptr) : m_front(front)
    {
        for (const QString &path : paths)
            m_paths.push_back(QFile::encodeName(path));
        m_made.assign(m_paths.size(), false);
        m_pid = ::fork();
        if (m_pid == 0)
            front ? follow() : sweep();
    }
    ~NameRacer()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    bool isRunning() const { return m_pid > 0; }

private:
    // In the child: only calls that are safe after fork.
    [[noreturn]] void sweep()
    {
        for (;;)
            for (std::size_t i = 0; i < m_paths.size(); ++i)
                toggle(i);
    }
    [[noreturn]] void follow()
    {
        std::size_t last = 0;
        for (;;) {
            const int row = m_front->row();
            if (row < 0 || std::size_t(row) >= m_paths.size())
                continue;
            if (std::size_t(row) != last && m_made[last])
                toggle(last); // let go of the name the batch has left
            last = std::size_t(row);
            toggle(last);
        }
    }
    void toggle(std::size_t i)
    {
        const char *path = m_paths[i].constData();
        if (m_made[i]) {
            m_made[i] = ::unlink(path) != 0;
            return;
        }
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return;
        m_made[i] = ::write(fd, "Fremd", 5) == 5;
        ::close(fd);
    }

    const Front *m_front;
    std::vector<QByteArray> m_paths;
    std::vector<bool> m_made;
    pid_t m_pid = -1;
};

} // namespace

namespace {

// Another process that saves files as an editor does: it writes a temporary
// file and renames it onto the file's name, which replaces whatever stands
// there; each target name once. Its files hold "Editor".
//
// Watching, it saves onto a target name (and the next one) as soon as the name
// appears in the folder, a reservation or a renamed entry: the sharpest race
// against a rename that checks its reservation before renaming onto it.
// Following the batch, it saves onto the name of the row the batch is at the
// moment the batch gets there.
class SavingRacer {
public:
    SavingRacer(const QString &directory, int count, const NameRacer::Front *front = nullptr)
        : m_front(front),
          m_shared(static_cast<Shared *>(::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                                                MAP_SHARED | MAP_ANONYMOUS, -1, 0)))
    {
        if (m_shared == MAP_FAILED)
            return;
        new (m_shared) Shared;
        m_directory = QFile::encodeName(directory);
        m_temporary = m_directory + "/.editor-tmp";
        for (int i = 0; i < count; ++i)
            m_targets.push_back(m_directory + "/neu" + QByteArray::number(i));
        m_saved.assign(m_targets.size(), false);
        m_pid = ::fork();
        if (m_pid == 0)
            front ? follow() : watch();
        // Until it watches; a child that could not has ended.
        while (m_pid > 0 && !m_shared->watching.load()) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                m_pid = -1;
            QThread::yieldCurrentThread();
        }
    }
    ~SavingRacer()
    {
        stop();
        if (m_shared != MAP_FAILED)
            ::munmap(m_shared, sizeof(Shared));
    }
    bool isRunning() const { return m_pid > 0; }

    // Lets it handle what it has seen so far, then ends it.
    void stop()
    {
        if (m_pid <= 0)
            return;
        m_shared->stop.store(true);
        const QByteArray stop = m_directory + "/stop";
        ::close(::open(stop.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644));
        ::waitpid(m_pid, nullptr, 0);
        ::unlink(stop.constData());
        m_pid = -1;
    }
    int saves() const { return m_shared->saves.load(); }

private:
    struct Shared {
        std::atomic<bool> watching{false};
        std::atomic<bool> stop{false};
        std::atomic<int> saves{0};
    };

    [[noreturn]] void follow()
    {
        prepare();
        m_shared->watching.store(true);
        while (!m_shared->stop.load()) {
            if (const int row = m_front->row(); row >= 0)
                save(row);
        }
        ::_exit(0);
    }

    // In the child: only calls that are safe after fork.
    [[noreturn]] void watch()
    {
        const int fd = ::inotify_init1(IN_CLOEXEC);
        if (fd < 0 || ::inotify_add_watch(fd, m_directory.constData(), IN_CREATE | IN_MOVED_TO) < 0)
            ::_exit(1);
        prepare();
        m_shared->watching.store(true);
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t size = ::read(fd, buffer, sizeof buffer);
            if (size <= 0)
                ::_exit(1);
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->len == 0)
                    continue;
                if (std::strcmp(event->name, "stop") == 0)
                    ::_exit(0);
                const int row = rowOf(event->name);
                if (row >= 0) {
                    save(row);
                    save(row + 1);
                }
            }
        }
    }
    static int rowOf(const char *name)
    {
        if (std::strncmp(name, "neu", 3) != 0 || name[3] == '\0')
            return -1;
        int row = 0;
        for (const char *digit = name + 3; *digit; ++digit) {
            if (*digit < '0' || *digit > '9')
                return -1;
            row = row * 10 + (*digit - '0');
        }
        return row;
    }
    void prepare()
    {
        const int fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, "Editor", 6);
            ::close(fd);
        }
    }
    void save(int row)
    {
        if (row >= int(m_targets.size()) || m_saved[std::size_t(row)])
            return;
        m_saved[std::size_t(row)] = true;
        if (::rename(m_temporary.constData(), m_targets[std::size_t(row)].constData()) == 0)
            m_shared->saves.fetch_add(1);
        prepare();
    }

    const NameRacer::Front *m_front;
    Shared *m_shared;
    QByteArray m_directory;
    QByteArray m_temporary;
    std::vector<QByteArray> m_targets;
    std::vector<bool> m_saved;
    pid_t m_pid = -1;
};

// Where the race runs: in the temporary folder, or on a FUSE mount.
enum class Disk { Temporary, ExfatFuse };

// The folder to race in, on the disk asked for; a mount is made into mount.
// Empty when it cannot be had, and the mount says why.
QString raceRoot(Disk disk, std::unique_ptr<FuseMount> &mount)
{
    if (disk == Disk::Temporary)
        return QDir::tempPath();
    mount = std::make_unique<FuseMount>(FuseMount::ExfatFuse);
    return mount->isMounted() ? mount->path() : QString();
}

} // namespace

// Here as is, here with a kernel that refuses the no-replace flag and hard
// links (the last fallback), and on real exFAT through FUSE, where the file
// system itself refuses both. (fusefat crawls under the racer: a few hundred
// rows take many minutes, so it runs the rename table only.)
// A batch that shifts 20,000 files up by one, killed while it runs: each file
// is under its old name or its new one, none lost and none twice.
void TestBatchRename::killedShiftLosesNothing()
{
    constexpr int count = 20'000;
    QTemporaryDir dir;
    QStringList names, paths, newNames;
    for (int i = 0; i < count; ++i)
        names.append(u"f%1"_s.arg(i));
    QVERIFY(FileTree::make(dir.path(), names));
    for (int i = 0; i < count; ++i) {
        paths.append(dir.filePath(names.at(i)));
        newNames.append(u"f%1"_s.arg(i + 1));
    }
    const QByteArray head = QFile::encodeName(dir.filePath(newNames.last()));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        BatchRename(u'/').renameAll(renameRows(paths, newNames));
        ::_exit(0);
    }
    // Killed once the batch has begun to move files: the chain's head first.
    struct stat status;
    while (::lstat(head.constData(), &status) != 0 && ::waitpid(child, nullptr, WNOHANG) == 0)
        QThread::yieldCurrentThread();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const Simulation onDisk = readTree(dir.path());
    QCOMPARE(onDisk.size(), count);
    QSet<QString> seen;
    qsizetype moved = 0;
    for (auto entry = onDisk.cbegin(); entry != onDisk.cend(); ++entry) {
        const QString &origin = entry.value();
        QVERIFY2(!seen.contains(origin), qPrintable(origin));
        seen.insert(origin);
        const int number = origin.mid(1).toInt();
        const bool old = entry.key() == origin;
        QVERIFY2(old || entry.key() == u"f%1"_s.arg(number + 1), qPrintable(entry.key()));
        moved += !old;
    }
    qInfo("%lld of %d files moved before the kill", qint64(moved), count);
}

void TestBatchRename::racingProcessReplacesNothing_data()
{
    QTest::addColumn<Disk>("disk");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<bool>("following");
    QTest::addColumn<int>("rounds"); // of 2,000 rows each

    for (const bool following : {false, true}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", name, following ? "following" : "sweeping");
        };
        row("as is") << Disk::Temporary << Refusal::None << following << STRESS_FACTOR;
        row("no flag, no links") << Disk::Temporary << Refusal::FlagAndLinks << following
                                 << STRESS_FACTOR;
        // A FUSE round costs seconds, and many more under the sanitizers, which
        // learn nothing more from more of them: the mount gets its 10,000 rows
        // in the plain build and one round where the sanitizers watch.
        row("exfat-fuse") << Disk::ExfatFuse << Refusal::None << following
                          << (STRESS_FACTOR > 1 ? 1 : 5);
    }
}

// While the batch runs, another process keeps creating and deleting the
// target names: wherever it came first, the row failed and both entries are
// whole; no entry of the batch is lost or replaced, and no row is counted as
// renamed that was not.
void TestBatchRename::racingProcessReplacesNothing()
{
    QFETCH(Disk, disk);
    QFETCH(Refusal, refusal);
    QFETCH(bool, following);
    QFETCH(int, rounds);

    std::unique_ptr<FuseMount> mount;
    const QString root = raceRoot(disk, mount);
    if (root.isEmpty())
        QSKIP(qPrintable(mount->whyNot()));
    constexpr int count = 2000;
    qsizetype replaced = 0;    // entries of the racer lost under a renamed one
    qsizetype misreported = 0; // rows reported otherwise than they went
    qsizetype failedRows = 0;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir(root + u"/race-XXXXXX"_s);
        QVERIFY(dir.isValid());
        QStringList targets;
        for (int i = 0; i < count; ++i) {
            QVERIFY(FileTree::make(dir.path(), {u"alt%1"_s.arg(i)}));
            targets.append(dir.filePath(u"neu%1"_s.arg(i)));
        }
        BatchRename batch(u'/');
        NameRacer::Front front;
        QVERIFY(front.isValid());
        {
            const NameRacer racer(targets, following ? &front : nullptr);
            QVERIFY(racer.isRunning());
            const int ran = runUnder(refusal, [&] {
                for (int i = 0; i < count; ++i) {
                    front.set(i);
                    batch.renameRow(dir.filePath(u"alt%1"_s.arg(i)), u"neu%1"_s.arg(i));
                }
                return 0;
            });
            if (ran == -1)
                QSKIP("no seccomp filters here");
        }

        const Simulation onDisk = readTree(dir.path());
        qsizetype failed = 0;
        for (int i = 0; i < count; ++i) {
            const QString old = u"alt%1"_s.arg(i), renamed = u"neu%1"_s.arg(i);
            if (onDisk.contains(old)) {
                ++failed;
                QCOMPARE(onDisk.value(old), old);
                // The racer's own file, if any, written as far as it got
                // before it was stopped.
                QVERIFY(!onDisk.contains(renamed) || u"Fremd"_s.startsWith(onDisk.value(renamed)));
            } else if (!onDisk.contains(renamed)) {
                // It replaced a file of the racer, which then deleted it as
                // its own.
                ++replaced;
            } else {
                QCOMPARE(onDisk.value(renamed), old);
            }
        }
        misreported += qAbs(failed - batch.failureCount());
        failedRows += batch.failureCount();
    }
    qInfo("%lld rows, %lld failed as taken, %lld replaced, %lld reported renamed but not",
          qint64(rounds) * count, qint64(failedRows), qint64(replaced), qint64(misreported));
    QCOMPARE(replaced, 0);
    QCOMPARE(misreported, 0);
}

void TestBatchRename::savingProcessRacesTheReservation_data()
{
    QTest::addColumn<Disk>("disk");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<bool>("excluded"); // whether the file system can exclude losing its files
    QTest::addColumn<bool>("following");

    for (const bool following : {false, true}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", name, following ? "following" : "watching");
        };
        row("as is") << Disk::Temporary << Refusal::None << true << following;
        row("no flag") << Disk::Temporary << Refusal::Flag << true << following;
        row("no flag, no links") << Disk::Temporary << Refusal::FlagAndLinks << false << following;
        row("exfat-fuse") << Disk::ExfatFuse << Refusal::None << false << following;
    }
}

// Another program saves its files by renaming onto the target names while the
// batch runs. Where the file system offers a rename that never replaces (or
// hard links), none of its files is lost. Without either (exfat-fuse) the
// batch reserves each name and checks the reservation right before renaming
// onto it; a file the other program renames onto the name in the moment
// between is lost, and no call there can exclude it: that count is reported.
// Whatever happens, every entry of the batch is where its row says, or was
// replaced by the other program's own save, and every row is reported as it
// went.
void TestBatchRename::savingProcessRacesTheReservation()
{
    QFETCH(Disk, disk);
    QFETCH(Refusal, refusal);
    QFETCH(bool, excluded);
    QFETCH(bool, following);

    std::unique_ptr<FuseMount> mount;
    const QString root = raceRoot(disk, mount);
    if (root.isEmpty())
        QSKIP(qPrintable(mount->whyNot()));
    constexpr int count = 2000;
    const int rounds = disk == Disk::Temporary ? STRESS_FACTOR : 1;
    qsizetype saves = 0, lost = 0, replacedBySaves = 0, renamed = 0;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir(root + u"/save-XXXXXX"_s);
        QVERIFY(dir.isValid());
        for (int i = 0; i < count; ++i)
            QVERIFY(FileTree::make(dir.path(), {u"alt%1"_s.arg(i)}));
        BatchRename batch(u'/');
        NameRacer::Front front;
        QVERIFY(front.isValid());
        SavingRacer racer(dir.path(), count, following ? &front : nullptr);
        QVERIFY(racer.isRunning());
        const int ran = runUnder(refusal, [&] {
            for (int i = 0; i < count; ++i) {
                front.set(i);
                batch.renameRow(dir.filePath(u"alt%1"_s.arg(i)), u"neu%1"_s.arg(i));
            }
            return 0;
        });
        if (ran == -1)
            QSKIP("no seccomp filters here");
        racer.stop();
        saves += racer.saves();

        const Simulation onDisk = readTree(dir.path());
        qsizetype failed = 0, editorFiles = 0;
        for (int i = 0; i < count; ++i) {
            const QString old = u"alt%1"_s.arg(i), target = u"neu%1"_s.arg(i);
            const QString atTarget = onDisk.value(target);
            editorFiles += atTarget == u"Editor"_s;
            if (onDisk.contains(old)) {
                ++failed;
                QCOMPARE(onDisk.value(old), old);
            } else if (atTarget == old) {
                ++renamed;
            } else {
                QCOMPARE(atTarget, u"Editor"_s); // saved over by the other program
                ++replacedBySaves;
            }
        }
        lost += racer.saves() - editorFiles;
        QCOMPARE(batch.failureCount(), failed);
    }
    qInfo("%lld rows; the other program saved %lld files, %lld of them lost under a renamed "
          "entry; %lld rows renamed, %lld renamed entries then saved over by it",
          qint64(rounds) * count, qint64(saves), qint64(lost), qint64(renamed),
          qint64(replacedBySaves));
    QVERIFY(saves > 0);
    if (excluded)
        QCOMPARE(lost, 0);
}

void TestBatchRename::folderSwappedForALink_data()
{
    QTest::addColumn<Refusal>("refusal");

    QTest::newRow("as is") << Refusal::None;
    QTest::newRow("no flag") << Refusal::Flag;
    QTest::newRow("no flag, no links") << Refusal::FlagAndLinks;
}

// While a batch renames the files of a folder, another thread moves the folder
// away and puts a link to another folder in its place, which holds files of
// the same names. Every third new name is taken in the listed folder, so that
// the rename also meets its fallbacks. Nothing in the link's target changes;
// each row started once the link stands fails for the link; every listed file
// is where its row says.
void TestBatchRename::folderSwappedForALink()
{
    QFETCH(Refusal, refusal);

    constexpr int count = 3000, swapFrom = 1000, swappedBy = 1500;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString listed = dir.filePath(u"liste"_s), target = dir.filePath(u"ziel"_s);
    QStringList entries = {u"liste/"_s, u"ziel/"_s};
    for (int i = 0; i < count; ++i) {
        entries << u"liste/alt%1"_s.arg(i) << u"ziel/alt%1"_s.arg(i);
        if (i % 3 == 0)
            entries << u"liste/neu%1"_s.arg(i);
    }
    QVERIFY(FileTree::make(dir.path(), entries));
    const QStringList targetBefore = FileTree::list(target);

    std::atomic<int> front{-1};
    std::atomic<bool> swapped{false};
    std::thread swapper([&] {
        while (front.load() < swapFrom)
            std::this_thread::yield();
        const QByteArray from = QFile::encodeName(listed);
        if (::rename(from.constData(), (from + ".alt").constData()) == 0)
            ::symlink("ziel", from.constData());
        swapped.store(true);
    });
    BatchRename batch(u'/');
    std::vector<std::optional<Failure>> outcomes(count);
    std::vector<bool> afterSwap(count);
    const int ran = runUnder(refusal, [&] {
        for (int i = 0; i < count; ++i) {
            front.store(i);
            while (i >= swappedBy && !swapped.load())
                std::this_thread::yield();
            afterSwap[i] = swapped.load();
            outcomes[i] = batch.renameRow(listed + u"/alt%1"_s.arg(i), u"neu%1"_s.arg(i));
        }
        return 0;
    });
    front.store(count);
    swapper.join();
    if (ran == -1)
        QSKIP("no seccomp filters here");
    QCOMPARE(QFileInfo(listed).symLinkTarget(), target);

    QCOMPARE(FileTree::list(target), targetBefore);
    const Simulation moved = readTree(listed + u".alt"_s);
    const QString linkReason = reasonText(Reason::LinkedFolder).arg(listed);
    for (int i = 0; i < count; ++i) {
        const QString old = u"liste/alt%1"_s.arg(i), where = u"row %1"_s.arg(i);
        const bool renamed = moved.value(u"neu%1"_s.arg(i)) == old;
        QVERIFY2(renamed != moved.contains(u"alt%1"_s.arg(i)), qPrintable(where));
        QVERIFY2(renamed == !outcomes[i], qPrintable(where));
        if (afterSwap[i])
            QCOMPARE(outcomes[i]->text, linkReason);
    }
}

void TestBatchRename::folderSwappedDuringABatch_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<bool>("link");

    for (const bool link : {true, false}) {
        const char *by = link ? "a link" : "another folder";
        QTest::addRow("as is, %s", by) << Refusal::None << link;
        QTest::addRow("no flag, %s", by) << Refusal::Flag << link;
        QTest::addRow("no flag, no links, %s", by) << Refusal::FlagAndLinks << link;
    }
}

// The same swap as above, made while a whole batch runs, between two of its
// rows. The batch looks at the folder's name once for many rows, yet no row
// after the swap renames an entry of the folder moved away: each fails for
// the link (or with the row it waits for), or renames the entry its path
// names in the folder put in place, as if the batch had looked before each
// row. The rows since the last look before the swap may be taken back and
// go the same way. Every entry is renamed once at most. Of every three rows,
// one new name is taken, one is free, and one is the old name of the row
// after it.
void TestBatchRename::folderSwappedDuringABatch()
{
    QFETCH(Refusal, refusal);
    QFETCH(bool, link);

    constexpr int count = 1500, swapAfter = 700;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString listed = dir.filePath(u"liste"_s), target = dir.filePath(u"ziel"_s);
    const auto name = [](int i) { return u"f%1"_s.arg(i, 4, 10, QChar(u'0')); };
    QStringList entries = {u"liste/"_s, u"ziel/"_s}, paths, newNames;
    for (int i = 0; i < count; ++i) {
        entries << u"liste/"_s + name(i) << u"ziel/"_s + name(i);
        paths << listed + u'/' + name(i);
        const QStringList choices = {u"neu%1"_s.arg(i), name(i + 1), u"frei%1"_s.arg(i)};
        newNames << choices.at(i % 3);
        if (i % 3 == 0)
            entries << u"liste/neu%1"_s.arg(i);
    }
    QVERIFY(FileTree::make(dir.path(), entries));
    const QStringList targetBefore = FileTree::list(target);

    BatchRename batch(u'/');
    qsizetype swappedAt = -1;
    QList<BatchRename::RowEnd> ends;
    const int ran = runUnder(refusal, [&] {
        ends = batch.renameAll(renameRows(paths, newNames), [&](qsizetype through) {
            if (through == swapAfter) {
                const QByteArray from = QFile::encodeName(listed);
                if (::rename(from.constData(), (from + ".alt").constData()) != 0 ||
                    (link ? ::symlink("ziel", from.constData())
                          : ::rename(QFile::encodeName(target).constData(), from.constData())) != 0)
                    return false;
                swappedAt = through;
            }
            return true;
        });
        return 0;
    });
    if (ran == -1)
        QSKIP("no seccomp filters here");
    QCOMPARE(swappedAt, swapAfter);

    // The plan takes the rows of a chain from its end: the first rows it
    // takes are the last listed.
    const BatchPlan plan = planBatch(MoveRows::of(paths, [&] {
        QStringList newPaths;
        for (const QString &newName : newNames)
            newPaths << listed + u'/' + newName;
        return newPaths;
    }()));
    QList<bool> afterSwap(count);
    for (qsizetype at = swapAfter; at < plan.steps.size(); ++at)
        afterSwap[plan.steps.at(at).row] = true;

    const Simulation moved = readTree(listed + u".alt"_s);
    const Simulation swappedIn = readTree(link ? target : listed);
    if (link)
        QCOMPARE(FileTree::list(target), targetBefore);
    const QString linkReason = reasonText(Reason::LinkedFolder).arg(listed);
    for (int i = 0; i < count; ++i) {
        const QString where = u"row %1"_s.arg(i);
        const bool done = ends.at(i).state == BatchRename::RowEnd::Done;
        QVERIFY2(ends.at(i).state != BatchRename::RowEnd::NotTried, qPrintable(where));
        const bool renamedHere = moved.value(newNames.at(i)) == u"liste/"_s + name(i);
        const bool renamedThere = swappedIn.value(newNames.at(i)) == u"ziel/"_s + name(i);
        QVERIFY2(!(renamedHere && renamedThere), qPrintable(where));
        QVERIFY2((renamedHere || renamedThere) == done, qPrintable(where));
        QVERIFY2(renamedHere || moved.value(name(i)) == u"liste/"_s + name(i), qPrintable(where));
        if (!afterSwap[i])
            continue;
        QVERIFY2(!renamedHere, qPrintable(where));
        if (link) {
            const qsizetype holder = plan.holders.at(i);
            QCOMPARE(ends.at(i).failure.text,
                     holder >= 0 && ends.at(holder).state == BatchRename::RowEnd::Failed
                         ? reasonText(Reason::WaitsForRow).arg(holder + 1)
                         : linkReason);
        }
    }
}

namespace {

// The rows of a batch over count entries, every tenth a directory: each to a
// new name, to its own name in other letter case, or to the name of another
// entry, taken or freed by then. By the name each entry was made as.
QMap<QString, QString> killableRows(int count, QRandomGenerator &random)
{
    const auto madeAs = [](int i) { return (i % 10 == 0 ? u"d%1"_s : u"f%1"_s).arg(i); };
    QMap<QString, QString> rows;
    for (int i = 0; i < count; ++i) {
        const QString name = madeAs(i);
        switch (random.bounded(3)) {
        case 0:
            rows.insert(name, u"neu-"_s + name);
            break;
        case 1:
            rows.insert(name, name.toUpper());
            break;
        default:
            rows.insert(name, madeAs(random.bounded(count)));
        }
    }
    return rows;
}

bool makeKillable(const QString &folder, const QMap<QString, QString> &rows, const QString &listed)
{
    QStringList entries;
    QByteArray lines;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const bool isDirectory = row.key().startsWith(u'd');
        entries << (isDirectory ? QStringList{row.key() + u'/', row.key() + u"/.id"_s}
                                : QStringList{row.key()});
        lines += QFile::encodeName(folder + u'/' + row.key()) + '\t' + row.value().toUtf8() + '\n';
    }
    QFile file(listed);
    return FileTree::make(folder, entries) && file.open(QIODevice::WriteOnly) &&
           file.write(lines) == lines.size();
}

// Each entry in the folder by the name it was made as ("f3"; "d3" for a
// directory, from its file ".id"); one with nothing to tell as "".
QHash<QString, QString> madeAs(const QString &folder)
{
    QHash<QString, QString> made;
    for (const QString &entry : FileTree::list(folder)) {
        const qsizetype equals = entry.indexOf(u'=');
        const QString path = equals < 0 ? entry : entry.left(equals);
        const qsizetype slash = path.indexOf(u'/');
        const QString name = slash < 0 ? path : path.left(slash);
        QString &origin = made[name];
        if (slash < 0 && equals >= 0)
            origin = entry.mid(equals + 1);
        else if (path == name + u"/.id"_s)
            origin = entry.mid(equals + 1).chopped(4);
        else if (path != name + u'/')
            origin = u"?"_s; // nothing the batch made
    }
    return made;
}

} // namespace

// A batch on exFAT, where every rename goes through a reservation at the new
// name, killed at a random moment in a process of its own; then the next
// batch begins. Every entry is under its old name, its new name or a
// temporary name that tells what it was, once and whole; nothing else is
// left, no reservation either. The first round runs to its end and measures
// how long a batch takes; the later ones are killed within that time.
void TestBatchRename::killedBatchLeavesNoReservation()
{
    const FuseMount fuse(FuseMount::ExfatFuse);
    if (!fuse.isMounted())
        QSKIP(qPrintable(fuse.whyNot()));
    const QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString journal = runtime.filePath(u"reservations"_s);
    const QString listed = runtime.filePath(u"rows"_s);
    constexpr int count = 300;
    const int rounds = STRESS_FACTOR > 1 ? 3 : 10;
    qint64 span = 0; // in microseconds
    for (int round = 0; round < rounds; ++round) {
        const quint32 seed = round + 1;
        QRandomGenerator random(seed);
        const QMap<QString, QString> rows = killableRows(count, random);
        const QTemporaryDir dir(fuse.path() + u"/killed-XXXXXX"_s);
        QVERIFY(dir.isValid());
        QVERIFY(makeKillable(dir.path(), rows, listed));
        QProcess batch;
        batch.start(QStringLiteral(BATCHRENAME_PROBE), {journal, listed});
        QVERIFY(batch.waitForReadyRead());
        const qint64 delay = round == 0 ? 0 : qint64(random.generateDouble() * double(span));
        QElapsedTimer timer;
        timer.start();
        if (round > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            ::kill(pid_t(batch.processId()), SIGKILL);
        }
        QVERIFY(batch.waitForFinished());
        span = std::max<qint64>(span, timer.nsecsElapsed() / 1000);
        if (round == 0)
            QCOMPARE(batch.exitCode(), 0);
        const BatchRename next(u'/', journal);

        const QString where = u"seed %1, killed after %2 µs: "_s.arg(seed).arg(delay);
        QSet<QString> found;
        const QHash<QString, QString> made = madeAs(dir.path());
        for (auto entry = made.cbegin(); entry != made.cend(); ++entry) {
            const QString &name = entry.key(), &origin = entry.value();
            QVERIFY2(rows.contains(origin), qPrintable(where + u"a stray entry "_s + name));
            QVERIFY2(name == origin || name == rows.value(origin) ||
                         name.startsWith(u'.' + origin + u".taufwerk"_s),
                     qPrintable(where + origin + u" under the name "_s + name));
            QVERIFY2(!found.contains(origin), qPrintable(where + origin + u" twice"_s));
            found.insert(origin);
        }
        QVERIFY2(found.size() == rows.size(), qPrintable(where + u"entries lost"_s));
    }
}

QTEST_GUILESS_MAIN(TestBatchRename)
#include "tst_batchrename.moc"

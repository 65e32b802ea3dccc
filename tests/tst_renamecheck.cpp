// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/pathbytes.h"
#include "filetree.h"
#include "rename/batchrename.h"
#include "rename/renamecheck.h"
#include "rename/renamedisk.h"
#include "rename/renameprediction.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestRenameCheck : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
    void otherSpelling_data();
    void otherSpelling();
    void reasons_data();
    void reasons();
    void namesKeepTheirBytes();
    void randomBatchesComeOutAsForetold();
    void checkReportsEveryRow();
    void newerCheckCancelsOlder();
    void cancelledCheckIsNeverReported();
};

namespace {

// An outcome in a few words, so that a table reads like the list it checks.
QString describe(const RenameOutcome &outcome)
{
    switch (outcome.kind()) {
    case RenameOutcome::Renamed:
        return u"renamed"_s;
    case RenameOutcome::Unchanged:
        return u"unchanged"_s;
    case RenameOutcome::Skipped:
        return u"skipped"_s;
    case RenameOutcome::TargetExists:
        return u"exists"_s;
    case RenameOutcome::TakenByEarlierRow:
        return u"taken by %1"_s.arg(outcome.earlierRow());
    case RenameOutcome::Gone:
        return outcome.earlierRow() < 0 ? u"gone"_s : u"gone by %1"_s.arg(outcome.earlierRow());
    case RenameOutcome::NameTooLong:
        return u"too long"_s;
    case RenameOutcome::InvalidName:
        return u"invalid"_s;
    case RenameOutcome::IntoItself:
        return u"into itself"_s;
    case RenameOutcome::SubfolderMissing:
        return u"no folder"_s;
    case RenameOutcome::LinkedFolder:
        return u"linked folder"_s;
    }
    return {};
}

QStringList predict(RenameDisk &disk, const QString &root, const QStringList &paths,
                    const QStringList &newNames)
{
    RenamePrediction prediction(disk, u'/');
    QStringList outcomes;
    for (qsizetype i = 0; i < paths.size(); ++i)
        outcomes.append(describe(prediction.predictRow(root + u'/' + paths.at(i), newNames.at(i))));
    return outcomes;
}

// A file system that takes two spellings of a name for one, as fat and NTFS
// do: it finds an entry under any spelling, and lists it under its own.
class FoldingDisk : public RenameDisk {
public:
    explicit FoldingDisk(const QStringList &files) : m_files(files) {}

    Kind kind(const QString &path) override
    {
        if (path == u"/d")
            return Kind::Directory;
        return m_files.contains(path.sliced(3), Qt::CaseInsensitive) ? Kind::File : Kind::None;
    }
    bool isDirectory(const QString &path) override { return kind(path) == Kind::Directory; }
    bool holdsExactly(QStringView directory, QStringView name) override
    {
        return directory == u"/d/" && m_files.contains(name.toString());
    }
    bool fitsName(QStringView, QStringView name) override { return name.size() <= 255; }

private:
    QStringList m_files;
};

} // namespace

void TestRenameCheck::outcomes_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("paths"); // as listed, row by row
    QTest::addColumn<QStringList>("newNames");
    QTest::addColumn<QStringList>("expected");

    using L = QStringList;
    const L ab = {u"a"_s, u"b"_s};
    const QString longName(256, u'n');
    QTest::newRow("three files") << L{u"a"_s, u"b"_s, u"c"_s} << L{u"a"_s, u"b"_s, u"c"_s}
                                 << L{u"x"_s, u"y"_s, u"z"_s}
                                 << L{u"renamed"_s, u"renamed"_s, u"renamed"_s};
    QTest::newRow("unchanged and skipped")
        << ab << ab << L{u"a"_s, QString()} << L{u"unchanged"_s, u"skipped"_s};
    QTest::newRow("unchanged although gone") << L{} << L{u"a"_s} << L{u"a"_s} << L{u"unchanged"_s};
    QTest::newRow("existing target") << ab << L{u"a"_s} << L{u"b"_s} << L{u"exists"_s};
    QTest::newRow("onto an existing directory")
        << L{u"a"_s, u"d/"_s} << L{u"a"_s} << L{u"d"_s} << L{u"exists"_s};
    QTest::newRow("duplicate targets")
        << ab << ab << L{u"x"_s, u"x"_s} << L{u"renamed"_s, u"taken by 0"_s};
    QTest::newRow("chain") << ab << ab << L{u"b"_s, u"c"_s} << L{u"exists"_s, u"renamed"_s};
    QTest::newRow("swap") << ab << ab << L{u"b"_s, u"a"_s} << L{u"exists"_s, u"exists"_s};
    QTest::newRow("into a freed name")
        << ab << ab << L{u"c"_s, u"a"_s} << L{u"renamed"_s, u"renamed"_s};
    QTest::newRow("listed twice") << L{u"a"_s} << L{u"a"_s, u"a"_s} << L{u"b"_s, u"c"_s}
                                  << L{u"renamed"_s, u"gone by 0"_s};
    QTest::newRow("vanished entry") << L{} << L{u"a"_s} << L{u"b"_s} << L{u"gone"_s};
    QTest::newRow("renamed on by its new name")
        << L{u"a"_s} << L{u"a"_s, u"b"_s} << L{u"b"_s, u"c"_s} << L{u"renamed"_s, u"renamed"_s};
    QTest::newRow("directory before a file in it")
        << L{u"d/"_s, u"d/f"_s} << L{u"d"_s, u"d/f"_s} << L{u"e"_s, u"g"_s}
        << L{u"renamed"_s, u"gone by 0"_s};
    QTest::newRow("a directory's rows after it moved away")
        << L{u"d/"_s, u"d/a"_s, u"d/b"_s} << L{u"d/a"_s, u"d"_s, u"d/b"_s}
        << L{u"x"_s, u"e"_s, u"y"_s} << L{u"renamed"_s, u"renamed"_s, u"gone by 1"_s};
    QTest::newRow("a file renamed inside a directory that then moves")
        << L{u"d/"_s, u"d/a"_s, u"x"_s} << L{u"d/a"_s, u"d"_s, u"x"_s}
        << L{u"b"_s, u"e"_s, u"e/b"_s} << L{u"renamed"_s, u"renamed"_s, u"taken by 0"_s};
    QTest::newRow("into an existing subfolder")
        << L{u"a"_s, u"sub/"_s} << L{u"a"_s} << L{u"sub/b"_s} << L{u"renamed"_s};
    QTest::newRow("onto an entry in a subfolder")
        << L{u"a"_s, u"sub/"_s, u"sub/b"_s} << L{u"a"_s} << L{u"sub/b"_s} << L{u"exists"_s};
    QTest::newRow("into a missing subfolder")
        << L{u"a"_s} << L{u"a"_s} << L{u"none/b"_s} << L{u"no folder"_s};
    QTest::newRow("through a file as if a folder")
        << ab << L{u"a"_s} << L{u"b/c"_s} << L{u"no folder"_s};
    QTest::newRow("into a subfolder an earlier row made")
        << L{u"d/"_s, u"d/x"_s, u"a"_s, u"b"_s} << L{u"d"_s, u"a"_s, u"b"_s}
        << L{u"sub"_s, u"sub/a"_s, u"sub/x"_s} << L{u"renamed"_s, u"renamed"_s, u"exists"_s};
    QTest::newRow("into a subfolder an earlier row moved away")
        << L{u"a"_s, u"sub/"_s} << L{u"sub"_s, u"a"_s} << L{u"other"_s, u"sub/b"_s}
        << L{u"renamed"_s, u"no folder"_s};
    QTest::newRow("a name twice, in a folder that moved between")
        << L{u"a"_s, u"b"_s, u"sub/"_s} << L{u"a"_s, u"sub"_s, u"b"_s}
        << L{u"sub/x"_s, u"other"_s, u"other/x"_s}
        << L{u"renamed"_s, u"renamed"_s, u"taken by 0"_s};
    QTest::newRow("into a linked folder") << L{u"a"_s, u"real/"_s, u"lnk->real"_s} << L{u"a"_s}
                                          << L{u"lnk/b"_s} << L{u"linked folder"_s};
    QTest::newRow("into a folder below a linked one")
        << L{u"a"_s, u"real/"_s, u"real/d/"_s, u"lnk->real"_s} << L{u"a"_s} << L{u"lnk/d/b"_s}
        << L{u"linked folder"_s};
    QTest::newRow("into a linked folder an earlier row named")
        << L{u"a"_s, u"real/"_s, u"l->real"_s} << L{u"l"_s, u"a"_s} << L{u"m"_s, u"m/b"_s}
        << L{u"renamed"_s, u"linked folder"_s};
    QTest::newRow("through a linked entry folder, into a real one")
        << L{u"real/"_s, u"real/a"_s, u"real/d/"_s, u"lnk->real"_s} << L{u"lnk/a"_s} << L{u"d/b"_s}
        << L{u"renamed"_s};
    QTest::newRow("name of 255 bytes")
        << L{u"a"_s} << L{u"a"_s} << L{QString(255, u'n')} << L{u"renamed"_s};
    QTest::newRow("name of 256 bytes") << L{u"a"_s} << L{u"a"_s} << L{longName} << L{u"too long"_s};
    QTest::newRow("name of 128 umlauts")
        << L{u"a"_s} << L{u"a"_s} << L{QString(128, u'ä')} << L{u"too long"_s};
    QTest::newRow("subfolder name too long")
        << L{u"a"_s} << L{u"a"_s} << L{longName + u"/b"_s} << L{u"too long"_s};
    QTest::newRow("too long but gone first") << L{} << L{u"a"_s} << L{longName} << L{u"gone"_s};
    QTest::newRow("up and out") << L{u"a"_s} << L{u"a"_s} << L{u"../x"_s} << L{u"invalid"_s};
    QTest::newRow("empty part") << L{u"a"_s} << L{u"a"_s} << L{u"a//b"_s} << L{u"invalid"_s};
    QTest::newRow("trailing separator") << L{u"a"_s} << L{u"a"_s} << L{u"x/"_s} << L{u"invalid"_s};
    QTest::newRow("back up at the end")
        << L{u"a"_s} << L{u"a"_s} << L{u"x/.."_s} << L{u"invalid"_s};
    QTest::newRow("NUL") << L{u"a"_s} << L{u"a"_s} << L{u"x\0y"_s} << L{u"invalid"_s};
    QTest::newRow("directory into itself")
        << L{u"d/"_s} << L{u"d"_s} << L{u"d/e"_s} << L{u"into itself"_s};
    QTest::newRow("directory onto its own child")
        << L{u"d/"_s, u"d/e"_s} << L{u"d"_s} << L{u"d/e"_s} << L{u"exists"_s};
    QTest::newRow("case only") << L{u"a.txt"_s} << L{u"a.txt"_s} << L{u"A.TXT"_s}
                               << L{u"renamed"_s};
}

void TestRenameCheck::outcomes()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, newNames);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), entries));
    const QStringList before = FileTree::list(dir.path());
    SystemDisk disk;
    QCOMPARE(predict(disk, dir.path(), paths, newNames), expected);
    QCOMPARE(FileTree::list(dir.path()), before); // the check touches nothing
}

// On a file system that takes two spellings for one name, a taken name in
// another spelling is the entry itself or another one.
void TestRenameCheck::otherSpelling_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the entry itself") << QStringList{u"a.txt"_s} << u"A.TXT"_s << u"renamed"_s;
    QTest::newRow("another entry")
        << QStringList{u"a.txt"_s, u"B.txt"_s} << u"b.txt"_s << u"exists"_s;
    QTest::newRow("another spelling, another name")
        << QStringList{u"a.txt"_s, u"X.txt"_s} << u"x.txt"_s << u"exists"_s;
}

void TestRenameCheck::otherSpelling()
{
    QFETCH(QStringList, files);
    QFETCH(QString, newName);
    QFETCH(QString, expected);

    FoldingDisk disk(files);
    QCOMPARE(predict(disk, u"/d"_s, {u"a.txt"_s}, {newName}), QStringList{expected});
}

void TestRenameCheck::reasons_data()
{
    QTest::addColumn<RenameOutcome>("outcome");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("reason");

    using O = RenameOutcome;
    QTest::newRow("renamed") << O(O::Renamed) << u"x"_s << QString();
    QTest::newRow("unchanged") << O(O::Unchanged) << u"x"_s << QString();
    QTest::newRow("skipped") << O(O::Skipped) << QString() << QString();
    QTest::newRow("exists") << O(O::TargetExists) << u"Bild 1.jpg"_s
                            << u"Ein Eintrag mit diesem Namen ist schon vorhanden."_s;
    QTest::newRow("taken") << O::byRow(O::TakenByEarlierRow, 41) << u"x"_s
                           << u"Die Zeile 42 vergibt diesen Namen schon."_s;
    QTest::newRow("gone") << O(O::Gone) << u"x"_s << u"Den Eintrag gibt es nicht mehr."_s;
    QTest::newRow("gone by a row")
        << O::byRow(O::Gone, 0) << u"x"_s
        << u"Die Zeile 1 benennt diesen Eintrag oder seinen Ordner schon vorher um."_s;
    QTest::newRow("too long") << O(O::NameTooLong) << u"x"_s
                              << u"Der Name ist zu lang für das Dateisystem."_s;
    QTest::newRow("leaves the folder") << O::invalid(Reason::LeavesFolder) << u"../x"_s
                                       << u"Der neue Name führt aus dem Ordner hinaus."_s;
    QTest::newRow("empty part") << O::invalid(Reason::EmptyPart) << u"a//x"_s
                                << u"Der neue Name hat einen leeren Teil."_s;
    QTest::newRow("NUL") << O::invalid(Reason::NulCharacter) << u"x\0y"_s
                         << u"Der Name enthält ein Nullzeichen."_s;
    QTest::newRow("into itself") << O(O::IntoItself) << u"d/x"_s
                                 << u"Ein Ordner kann nicht in sich selbst verschoben werden."_s;
    QTest::newRow("no folder") << O::missingFolder(8) << u"Alt/2024/x"_s
                               << u"Den Ordner „Alt/2024“ gibt es nicht."_s;
    QTest::newRow("linked folder")
        << O::linkedFolder(8) << u"Alt/2024/x"_s
        << u"Der Ordner „Alt/2024“ ist eine Verknüpfung, der Taufwerk nicht folgt."_s;
}

void TestRenameCheck::reasons()
{
    QFETCH(RenameOutcome, outcome);
    QFETCH(QString, newName);
    QFETCH(QString, reason);

    QCOMPARE(outcome.reason(newName), reason);
    QCOMPARE(outcome.fails(), !reason.isEmpty());
}

namespace {

// What a row comes to, as far as the system's error numbers tell it.
QString category(const RenameOutcome &outcome)
{
    switch (outcome.kind()) {
    case RenameOutcome::Renamed:
    case RenameOutcome::Unchanged:
    case RenameOutcome::Skipped:
        return u"done"_s;
    case RenameOutcome::TargetExists:
    case RenameOutcome::TakenByEarlierRow:
        return u"taken"_s;
    case RenameOutcome::Gone:
    case RenameOutcome::SubfolderMissing:
        return u"not there"_s;
    case RenameOutcome::NameTooLong:
    case RenameOutcome::InvalidName:
    case RenameOutcome::IntoItself:
        return u"bad name"_s;
    case RenameOutcome::LinkedFolder:
        return u"through a link"_s;
    }
    return {};
}

// A failure the plan found before the disk was asked has no number: the
// name can never be given.
QString category(const std::optional<Failure> &failure)
{
    if (!failure)
        return u"done"_s;
    switch (failure->code) {
    case EEXIST:
        return u"taken"_s;
    case ENOENT:
    case ENOTDIR:
        return u"not there"_s;
    case 0:
    case ENAMETOOLONG:
    case EINVAL:
        return u"bad name"_s;
    case ELOOP:
        return u"through a link"_s;
    }
    return u"error %1"_s.arg(failure->code);
}

// A small tree full of names to collide with: files and directories with
// children, some of them directories again.
QStringList makeRandomTree(const QString &root, QRandomGenerator &random)
{
    QStringList made;
    const auto make = [&](const QString &path, bool directory) {
        FileTree::make(root, {directory ? path + u'/' : path});
        made.append(path);
    };
    FileTree::makeRandom(random, 3, make);
    return made;
}

// Mostly entries that are there, sometimes one that never was or is gone.
QString randomPath(QRandomGenerator &random, const QStringList &made)
{
    if (made.isEmpty() || random.bounded(8) == 0) {
        const QString vanished[] = {u"e"_s, u"a/e"_s, u"e/a"_s};
        return vanished[random.bounded(3)];
    }
    return made.at(random.bounded(int(made.size())));
}

QString randomNewName(QRandomGenerator &random, const QString &current)
{
    const QString names[] = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    const QString name = names[random.bounded(5)];
    const QString badNames[] = {u"../x"_s, u"a//b"_s, u"x/"_s, u"x/.."_s};
    switch (random.bounded(15)) {
    case 0:
        return QString();
    case 1:
        return current;
    case 2:
        return QString(256, u'n');
    case 3:
        return QString(256, u'n') + u'/' + name;
    case 4:
        return name + u"\0"_s;
    case 5:
        return current + u'/' + name; // a directory into itself, or through a file
    case 6:
    case 7:
    case 8:
        return names[random.bounded(5)] + u'/' + name; // into a subfolder
    case 9:
        return badNames[random.bounded(4)]; // out of the folder, or no entry
    default:
        return name;
    }
}

} // namespace

// A Latin-1 name is the same entry to the check as to the rename: looked up
// alone, and read with its whole directory once a directory has many rows.
void TestRenameCheck::namesKeepTheirBytes()
{
    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
    const QString latin1 = PathBytes::decode("caf\xe9");
    const int made = ::open(PathBytes::encode(dir.filePath(latin1)).constData(),
                            O_CREAT | O_EXCL | O_WRONLY, 0600);
    QVERIFY(made >= 0);
    ::close(made);
    SystemDisk disk;
    QCOMPARE(predict(disk, dir.path(), {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s},
                     {latin1, u"x"_s, u"y"_s, u"z"_s, latin1}),
             (QStringList{u"exists"_s, u"renamed"_s, u"renamed"_s, u"renamed"_s, u"exists"_s}));
}

// Random batches over small trees: every row's foretold outcome is what the
// batch rename then does with it, row by row.
void TestRenameCheck::randomBatchesComeOutAsForetold()
{
    for (quint32 seed = 1; seed <= 2000; ++seed) {
        QRandomGenerator random(seed);
        QTemporaryDir dir;
        const QStringList made = makeRandomTree(dir.path(), random);
        QStringList paths;
        QStringList newNames;
        for (int row = 0, rows = 1 + random.bounded(8); row < rows; ++row) {
            paths.append(randomPath(random, made));
            const QString current = paths.last().mid(paths.last().lastIndexOf(u'/') + 1);
            newNames.append(randomNewName(random, current));
        }

        SystemDisk disk;
        RenamePrediction prediction(disk, u'/');
        QList<RenameOutcome> foretold;
        for (qsizetype i = 0; i < paths.size(); ++i)
            foretold.append(prediction.predictRow(dir.filePath(paths.at(i)), newNames.at(i)));
        BatchRename batch(u'/');
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const std::optional<Failure> failure =
                batch.renameRow(dir.filePath(paths.at(i)), newNames.at(i));
            const QByteArray where = "seed " + QByteArray::number(seed) + ", row " +
                                     QByteArray::number(i) + ": " +
                                     describe(foretold.at(i)).toUtf8();
            QVERIFY2(category(foretold.at(i)) == category(failure), where);
        }
    }
}

void TestRenameCheck::checkReportsEveryRow()
{
    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), {u"a"_s, u"b"_s, u"c"_s}));
    const QStringList paths = {dir.filePath(u"a"_s), dir.filePath(u"b"_s), dir.filePath(u"c"_s)};
    const QStringList newNames = {u"x"_s, u"x"_s, u"a"_s};
    RenameCheck check(u'/');
    QSignalSpy finished(&check, &RenameCheck::finished);
    const quint64 generation = check.start(RenameRows::of(paths, newNames));
    QVERIFY(check.isChecking());
    QVERIFY(finished.wait());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<quint64>(), generation);
    const auto outcomes = finished.at(0).at(1).value<QList<RenameOutcome>>();
    QCOMPARE(outcomes,
             (QList<RenameOutcome>{RenameOutcome::Renamed,
                                   RenameOutcome::byRow(RenameOutcome::TakenByEarlierRow, 0),
                                   RenameOutcome::Renamed}));
    QVERIFY(!check.isChecking());
}

namespace {

// Many rows of entries that are not there: a check long enough to be
// cancelled while it runs.
RenameRows manyRows(const QString &root, const QString &newName)
{
    RenameRows rows;
    rows.count = 200'000;
    rows.path = [root](qsizetype row) { return root + u"/f"_s + QString::number(row); };
    rows.appendNewName = [newName](qsizetype, QString &out) { out += newName; };
    return rows;
}

} // namespace

void TestRenameCheck::newerCheckCancelsOlder()
{
    QTemporaryDir dir;
    RenameCheck check(u'/');
    QSignalSpy finished(&check, &RenameCheck::finished);
    const quint64 first = check.start(manyRows(dir.path(), u"x"_s));
    check.start(manyRows(dir.path(), u"y"_s));
    const quint64 last = check.start(RenameRows::of({dir.filePath(u"a"_s)}, {u"b"_s}));
    QVERIFY(last > first);
    QVERIFY(finished.wait());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<quint64>(), last);
    QCOMPARE(finished.at(0).at(1).value<QList<RenameOutcome>>(),
             QList<RenameOutcome>{RenameOutcome::Gone});
}

void TestRenameCheck::cancelledCheckIsNeverReported()
{
    QTemporaryDir dir;
    RenameCheck check(u'/');
    QSignalSpy finished(&check, &RenameCheck::finished);
    check.start(RenameRows::of({dir.filePath(u"a"_s)}, {u"b"_s}));
    check.cancel();
    QVERIFY(!check.isChecking());
    // A later check shows that the cancelled one has had its chance to report.
    const quint64 later = check.start(RenameRows::of({dir.filePath(u"a"_s)}, {u"a"_s}));
    QVERIFY(finished.wait());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<quint64>(), later);
}

QTEST_GUILESS_MAIN(TestRenameCheck)
#include "tst_renamecheck.moc"

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/pathbytes.h"
#include "filetree.h"
#include "fusemount.h"
#include "outcomewords.h"
#include "permissionbits.h"
#include "privatemount.h"
#include "rename/batchplan.h"
#include "rename/batchrename.h"
#include "rename/filenamerules.h"
#include "rename/renamecheck.h"
#include "rename/renamedisk.h"
#include "rename/renameentry.h"
#include "rename/renameplan.h"
#include "rename/renameprediction.h"
#include "renamerows.h"
#include "windowsrows.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Qt Test case for the rename check: QTest runs each private slot as a test, and each slot ending
// in _data fills the table of rows that the slot of the same name then reads with QFETCH. The
// slots compare what RenamePrediction and RenameCheck foretell with what BatchRename then does.
// They run on a made-up disk, on the temporary folder, and on FAT or exFAT through FUSE.
class TestRenameCheck : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
    void otherSpelling_data();
    void otherSpelling();
    void windowsRows_data();
    void windowsRows();
    void reasons_data();
    void reasons();
    void namesKeepTheirBytes();
    void foreseesTheDisk_data();
    void foreseesTheDisk();
    void namesOnTheMount_data();
    void namesOnTheMount();
    void rowsOnTheMount_data();
    void rowsOnTheMount();
    void randomBatchesComeOutAsForetold_data();
    void randomBatchesComeOutAsForetold();
    void randomPlannedBatchesComeOutAsForetold_data();
    void randomPlannedBatchesComeOutAsForetold();
    void checkReportsEveryRow();
    void checkFindsEveryFoldersRules_data();
    void checkFindsEveryFoldersRules();
    void newerCheckCancelsOlder();
    void cancelledCheckIsNeverReported();
    // QTest calls this once after the last test; it ends the mounts that the FUSE rows shared.
    void cleanupTestCase();

private:
    // The FUSE mounts, made once for all the rows that need them; nothing
    // when FUSE is not at hand here.
    FuseMount *mount(FuseMount::Kind kind);
    QString rootOn(int fileSystem, QString &whyNot);

    // One FuseMount per kind, made on first use by mount() and kept until cleanupTestCase. Rows of
    // the same kind therefore share one mount and one reason for failing to mount.
    std::map<FuseMount::Kind, std::unique_ptr<FuseMount>> m_mounts;
};

namespace {

// Foretells each row in list order and returns describe()'s word for each. paths and newNames must
// be the same length, because newNames.at(i) is read for every path. Each path is taken relative
// to root and joined with '/'.
QStringList predict(RenameDisk &disk, const QString &root, const QStringList &paths,
                    const QStringList &newNames)
{
    // A single prediction serves all the rows, so each row sees what the earlier rows would
    // already have done. Without it, results such as "taken by 0" or "gone by 0" could never come
    // out.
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

    // Only "/d" is a folder. Any other path is taken to be "/d/" plus a name: sliced(3) drops
    // those three characters, and the name is looked up ignoring case. For example, "/d/A.TXT"
    // finds the file listed as "a.txt".
    Kind kind(const QString &path) override
    {
        if (path == u"/d")
            return Kind::Directory;
        return m_files.contains(path.sliced(3), Qt::CaseInsensitive) ? Kind::File : Kind::None;
    }
    bool isDirectory(const QString &path) override { return kind(path) == Kind::Directory; }
    // Unlike kind(), this lookup respects case. It is true only for the listed spelling in the
    // folder given as "/d/", with its trailing slash. That lets the prediction tell the entry's
    // own spelling apart from a different spelling of the same name.
    bool holdsExactly(QStringView directory, QStringView name) override
    {
        return directory == u"/d/" && m_files.contains(name.toString());
    }
    // The limit counts UTF-16 units, not bytes, so 255 of any character fits.
    bool fitsName(QStringView, QStringView name) override { return name.size() <= 255; }
    // Neither the mount nor the folder ever refuses a write on this disk.
    std::optional<Reason> mountRefusal(QStringView, QStringView) override { return std::nullopt; }
    std::optional<Reason> writeRefusal(QStringView, const QString &) override
    {
        return std::nullopt;
    }

private:
    QStringList m_files;
};

// Windows' view of a folder C:\\d, made up: "\\" and "/" both separate, and
// the names are found in any spelling but listed in their own.
class WindowsDisk : public RenameDisk {
public:
    static QString root() { return u"C:\\d"_s; }

    // Each entry is "name" for a file, "name/" for a folder, or "name->target" for a link, with
    // both sides relative to C:\d. For example, "lnk->real" becomes a Link at C:\d\lnk that leads
    // to C:\d\real. The root itself goes in first, as a folder.
    explicit WindowsDisk(const QStringList &entries)
    {
        m_entries.insert(key(root()), {Kind::Directory, root(), {}});
        for (const QString &entry : entries) {
            const qsizetype arrow = entry.indexOf(u"->"_s);
            QString path = root() + u'\\' + (arrow >= 0 ? entry.first(arrow) : entry);
            // The arrow is tested first, so a link stays a link even if its text ends in '/'.
            const Kind kind = arrow >= 0             ? Kind::Link
                              : entry.endsWith(u'/') ? Kind::Directory
                                                     : Kind::File;
            // The trailing '/' only marks a folder; it is not kept in the folder's stored path.
            if (kind == Kind::Directory)
                path.chop(1);
            const QString target =
                arrow >= 0 ? root() + u'\\' + entry.sliced(arrow + 2) : QString();
            m_entries.insert(key(path), {kind, path, target});
        }
    }

    // An unknown path yields a default Entry, whose kind is Kind::None.
    Kind kind(const QString &path) override { return m_entries.value(key(path)).kind; }
    bool isDirectory(const QString &path) override
    {
        const Entry entry = m_entries.value(key(path));
        // A link counts as a folder when its target does, which matters for rows that lead into a
        // linked folder.
        return entry.kind == Kind::Link ? isDirectory(entry.target) : entry.kind == Kind::Directory;
    }
    bool holdsExactly(QStringView directory, QStringView name) override
    {
        // directory is expected to end in a separator already, since the name is appended without
        // one.
        const QString path = directory.toString().append(name);
        // The case-folded key finds the entry under any spelling; only the stored spelling,
        // compared exactly, makes this true.
        return m_entries.value(key(path)).spelt == path;
    }
    bool fitsName(QStringView, QStringView name) override { return name.size() <= 255; }
    std::optional<Reason> mountRefusal(QStringView, QStringView) override { return std::nullopt; }
    std::optional<Reason> writeRefusal(QStringView, const QString &) override
    {
        return std::nullopt;
    }

private:
    // spelt is the path in the spelling it was given, kept for holdsExactly; the hash key is its
    // folded form.
    struct Entry {
        Kind kind = Kind::None;
        QString spelt;
        QString target; // where a link leads
    };
    // Both separators become '\' and the case is folded, so "C:/d/A" and "c:\d\a" share one key.
    static QString key(QString path) { return path.replace(u'/', u'\\').toCaseFolded(); }

    QHash<QString, Entry> m_entries;
};

// Each row foretold as the check foretells it: in list order first, and in
// the plan's order again where a row's name is held by another listed row.
QStringList foretellOnWindows(RenameDisk &disk, const QStringList &paths,
                              const QStringList &newNames)
{
    // An empty table of per-folder name rules, built anew for each prediction and for the plan.
    const auto windowsRules = [] { return FolderNameRules(QHash<QString, NameRules>()); };
    RenamePrediction inListOrder(disk, u'\\', windowsRules());
    QList<RenameOutcome> outcomes;
    QStringList oldPaths;
    // First pass: every row is foretold in list order, with one shared prediction, like predict()
    // above.
    for (qsizetype row = 0; row < paths.size(); ++row) {
        oldPaths.append(WindowsDisk::root() + u'\\' + paths.at(row));
        outcomes.append(inListOrder.predictRow(oldPaths.last(), newNames.at(row)));
    }
    FolderNameRules rules = windowsRules();
    // The batch as the planner sees it: the row count, a callback, and case folding with '\' as
    // separator. The callback fills a row's old and new paths and reports whether planRename would
    // try that row at all.
    const MoveRows rows = {
        paths.size(),
        [&](qsizetype row, QString &oldPath, QString &newPath) {
            oldPath = oldPaths.at(row);
            return planRename(oldPath, newNames.at(row), u'\\', newPath, rules).kind ==
                   RenamePlan::Try;
        },
        caseFolding(rules, u'\\')};
    const BatchPlan plan = planBatch(rows);
    // Only when some row's new name is held by another listed row does the plan's order matter.
    // Then a second prediction walks the plan and is handed the list-order outcomes together with
    // the plan.
    if (std::any_of(plan.holders.cbegin(), plan.holders.cend(),
                    [](qsizetype h) { return h >= 0; })) {
        RenamePrediction inPlanOrder(disk, u'\\', windowsRules());
        inPlanOrder.predictPlan(
            plan,
            [&](qsizetype row, QString &oldPath, QString &newName) {
                oldPath = oldPaths.at(row);
                newName = newNames.at(row);
            },
            outcomes);
    }
    QStringList described;
    for (const RenameOutcome &outcome : outcomes)
        described.append(describe(outcome));
    return described;
}

} // namespace

// Each row makes the entries under a fresh temporary folder and foretells paths[i] renamed to
// newNames[i] in list order. Indices in "taken by N" and "gone by N" count rows from 0. For
// example, in "chain" a→b meets b, which is still there (exists), while b→c is then free
// (renamed).
void TestRenameCheck::outcomes_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("paths"); // as listed, row by row
    QTest::addColumn<QStringList>("newNames");
    QTest::addColumn<QStringList>("expected");

    using L = QStringList;
    const L ab = {u"a"_s, u"b"_s};
    // 256 UTF-16 units, one more than the 255 of the row "name of 255 bytes".
    const QString longName(256, u'n');
    QTest::newRow("three files") << L{u"a"_s, u"b"_s, u"c"_s} << L{u"a"_s, u"b"_s, u"c"_s}
                                 << L{u"x"_s, u"y"_s, u"z"_s}
                                 << L{u"renamed"_s, u"renamed"_s, u"renamed"_s};
    QTest::newRow("unchanged and skipped")
        << ab << ab << L{u"a"_s, QString()} << L{u"unchanged"_s, u"skipped"_s};
    // A new name equal to the old one is judged before existence, so even a missing entry comes
    // out unchanged.
    QTest::newRow("unchanged although gone") << L{} << L{u"a"_s} << L{u"a"_s} << L{u"unchanged"_s};
    QTest::newRow("existing target") << ab << L{u"a"_s} << L{u"b"_s} << L{u"exists"_s};
    QTest::newRow("onto an existing directory")
        << L{u"a"_s, u"d/"_s} << L{u"a"_s} << L{u"d"_s} << L{u"exists"_s};
    QTest::newRow("duplicate targets")
        << ab << ab << L{u"x"_s, u"x"_s} << L{u"renamed"_s, u"taken by 0"_s};
    QTest::newRow("chain") << ab << ab << L{u"b"_s, u"c"_s} << L{u"exists"_s, u"renamed"_s};
    QTest::newRow("swap") << ab << ab << L{u"b"_s, u"a"_s} << L{u"exists"_s, u"exists"_s};
    // b→a comes out renamed because row 0 has already moved a away to c.
    QTest::newRow("into a freed name")
        << ab << ab << L{u"c"_s, u"a"_s} << L{u"renamed"_s, u"renamed"_s};
    // Row 1 lists "a" again after row 0 has renamed it to b, so the entry is gone, naming row 0.
    QTest::newRow("listed twice") << L{u"a"_s} << L{u"a"_s, u"a"_s} << L{u"b"_s, u"c"_s}
                                  << L{u"renamed"_s, u"gone by 0"_s};
    QTest::newRow("vanished entry") << L{} << L{u"a"_s} << L{u"b"_s} << L{u"gone"_s};
    QTest::newRow("renamed on by its new name")
        << L{u"a"_s} << L{u"a"_s, u"b"_s} << L{u"b"_s, u"c"_s} << L{u"renamed"_s, u"renamed"_s};
    QTest::newRow("directory before a file in it")
        << L{u"d/"_s, u"d/f"_s} << L{u"d"_s, u"d/f"_s} << L{u"e"_s, u"g"_s}
        << L{u"renamed"_s, u"gone by 0"_s};
    // Row 1 moves d to e, so row 2's d/b no longer has a folder; it is gone, naming row 1.
    QTest::newRow("a directory's rows after it moved away")
        << L{u"d/"_s, u"d/a"_s, u"d/b"_s} << L{u"d/a"_s, u"d"_s, u"d/b"_s}
        << L{u"x"_s, u"e"_s, u"y"_s} << L{u"renamed"_s, u"renamed"_s, u"gone by 1"_s};
    // Row 0 renames d/a to d/b, and row 1 then moves d to e, so e/b already holds row 0's result;
    // row 2's x is taken by 0.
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
    // Row 0 turns d into sub, carrying x along, so sub/a is free while sub/x already holds the
    // file that was d/x.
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
    // A folder reached through a link is refused outright, even when its target exists.
    QTest::newRow("into a linked folder") << L{u"a"_s, u"real/"_s, u"lnk->real"_s} << L{u"a"_s}
                                          << L{u"lnk/b"_s} << L{u"linked folder"_s};
    QTest::newRow("into a folder below a linked one")
        << L{u"a"_s, u"real/"_s, u"real/d/"_s, u"lnk->real"_s} << L{u"a"_s} << L{u"lnk/d/b"_s}
        << L{u"linked folder"_s};
    QTest::newRow("into a linked folder an earlier row named")
        << L{u"a"_s, u"real/"_s, u"l->real"_s} << L{u"l"_s, u"a"_s} << L{u"m"_s, u"m/b"_s}
        << L{u"renamed"_s, u"linked folder"_s};
    // Only the new name's folders are refused when they are links; an old path that runs through a
    // link is still renamed.
    QTest::newRow("through a linked entry folder, into a real one")
        << L{u"real/"_s, u"real/a"_s, u"real/d/"_s, u"lnk->real"_s} << L{u"lnk/a"_s} << L{u"d/b"_s}
        << L{u"renamed"_s};
    QTest::newRow("name of 255 bytes")
        << L{u"a"_s} << L{u"a"_s} << L{QString(255, u'n')} << L{u"renamed"_s};
    QTest::newRow("name of 256 bytes") << L{u"a"_s} << L{u"a"_s} << L{longName} << L{u"too long"_s};
    // "ä" takes two bytes in UTF-8, so 128 of them make 256 bytes. The limit on the local disk
    // counts bytes, not characters.
    QTest::newRow("name of 128 umlauts")
        << L{u"a"_s} << L{u"a"_s} << L{QString(128, u'ä')} << L{u"too long"_s};
    QTest::newRow("subfolder name too long")
        << L{u"a"_s} << L{u"a"_s} << L{longName + u"/b"_s} << L{u"too long"_s};
    // A missing entry is reported before the length of its new name.
    QTest::newRow("too long but gone first") << L{} << L{u"a"_s} << L{longName} << L{u"gone"_s};
    QTest::newRow("up and out") << L{u"a"_s} << L{u"a"_s} << L{u"../x"_s} << L{u"invalid"_s};
    QTest::newRow("empty part") << L{u"a"_s} << L{u"a"_s} << L{u"a//b"_s} << L{u"invalid"_s};
    QTest::newRow("trailing separator") << L{u"a"_s} << L{u"a"_s} << L{u"x/"_s} << L{u"invalid"_s};
    QTest::newRow("back up at the end")
        << L{u"a"_s} << L{u"a"_s} << L{u"x/.."_s} << L{u"invalid"_s};
    // The _s literal takes the literal's full length, so the string keeps its embedded NUL: three
    // characters in all.
    QTest::newRow("NUL") << L{u"a"_s} << L{u"a"_s} << L{u"x\0y"_s} << L{u"invalid"_s};
    QTest::newRow("directory into itself")
        << L{u"d/"_s} << L{u"d"_s} << L{u"d/e"_s} << L{u"into itself"_s};
    // An existing target wins over moving into itself: d→d/e reports exists, because d/e is there.
    QTest::newRow("directory onto its own child")
        << L{u"d/"_s, u"d/e"_s} << L{u"d"_s} << L{u"d/e"_s} << L{u"exists"_s};
    // On the case-sensitive temporary folder, a case-only rename is an ordinary rename.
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
    // FileTree::make understands the same "name/" and "name->target" forms as the entries above.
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
    // Every row renames /d/a.txt on a FoldingDisk that holds the listed files.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("expected");

    // A.TXT finds a.txt itself under another spelling, so this is a case-only rename of the same
    // entry.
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

// Windows' reading of paths, on a made-up disk, so that it is held on Linux
// too; the Windows build holds the same rows against its real disk.
void TestRenameCheck::windowsRows_data()
{
    // The columns and rows come from WindowsRows, shared with the Windows build.
    WindowsRows::addColumns();
    WindowsRows::addRows();
}

void TestRenameCheck::windowsRows()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, newNames);
    QFETCH(QStringList, expected);

    WindowsDisk disk(entries);
    // On Linux the rows run against WindowsDisk and foretellOnWindows, with '\' as separator.
    QCOMPARE(foretellOnWindows(disk, paths, newNames), expected);
}

void TestRenameCheck::reasons_data()
{
    // Each row holds a ready-made outcome, the new name it refers to, and the text that reason()
    // should give; an empty text means the row does not fail.
    QTest::addColumn<RenameOutcome>("outcome");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("reason");

    using O = RenameOutcome;
    QTest::newRow("renamed") << O(O::Renamed) << u"x"_s << QString();
    QTest::newRow("unchanged") << O(O::Unchanged) << u"x"_s << QString();
    QTest::newRow("skipped") << O(O::Skipped) << QString() << QString();
    QTest::newRow("exists") << O(O::TargetExists) << u"Bild 1.jpg"_s
                            << u"Ein Eintrag mit diesem Namen ist schon vorhanden."_s;
    // Rows are counted from 0 inside, but the text counts from 1: row 41 appears as "Zeile 42".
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
    // 8 is the length of "Alt/2024", the part of the new name that reason() quotes as the missing
    // folder.
    QTest::newRow("no folder") << O::missingFolder(8) << u"Alt/2024/x"_s
                               << u"Den Ordner „Alt/2024“ gibt es nicht."_s;
    QTest::newRow("refused") << O::refused(Reason::ReadOnly) << u"x"_s
                             << u"Das Dateisystem ist schreibgeschützt."_s;
    QTest::newRow("refused by the folder's rules")
        << O::invalid(Reason::UnsupportedCharacter, NameRules::FuseFat) << u"Bäume"_s
        << u"Das Dateisystem nimmt das Zeichen „ä“ nicht an."_s;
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
    // fails() holds exactly when there is a reason to show.
    QCOMPARE(outcome.fails(), !reason.isEmpty());
}

namespace {

// What a row comes to, as far as the system's error numbers tell it.
QString category(const RenameOutcome &outcome)
{
    // Sorts an outcome into the same coarse words that the errno-based overload gives, so that a
    // foretold row and a renamed one can be compared.
    switch (outcome.kind()) {
    case RenameOutcome::Renamed:
    case RenameOutcome::Unchanged:
    case RenameOutcome::Skipped:
        return u"done"_s;
    case RenameOutcome::TargetExists:
    case RenameOutcome::TakenByEarlierRow:
    case RenameOutcome::KeptByRow:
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
    case RenameOutcome::Refused:
        // A refusal is compared by its exact text, which must then equal the failure text of the
        // rename.
        return outcome.reason(QString());
    }
    // Reached only by a value outside the listed kinds; its empty text matches no category.
    return {};
}

// A failure the plan found before the disk was asked has no number: the
// name can never be given. A row that waited for one that failed was kept
// from a name still taken.
QString category(const std::optional<Failure> &failure)
{
    // No failure means the rename went through.
    if (!failure)
        return u"done"_s;
    // A row that waited on a row that failed is counted as taken, like TargetExists.
    if (failure->reason == Reason::WaitsForRow)
        return u"taken"_s;
    switch (failure->error.number) {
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
    case EACCES:
    case EPERM:
    case EROFS:
    case EXDEV:
        // Permission, read-only and cross-device failures return their text, which must match the
        // foretold Refused reason word for word.
        return failure->text;
    }
    // Any other error number yields "error N", which matches no outcome category, so the
    // comparison fails and shows the number.
    return u"error %1"_s.arg(failure->error.number);
}

// A small tree full of names to collide with: files and directories with
// children, some of them directories again; or, flat, files alone.
QStringList makeRandomTree(const QString &root, QRandomGenerator &random, bool flat = false)
{
    QStringList made;
    // Makes each path that makeRandom offers and records it. In flat mode, folders are skipped,
    // and so is anything below one, since such a path contains '/'.
    const auto make = [&](const QString &path, bool directory) {
        if (flat && (directory || path.contains(u'/')))
            return;
        FileTree::make(root, {directory ? path + u'/' : path});
        made.append(path);
    };
    // made ends up holding paths relative to root, without the '/' that marks a folder.
    FileTree::makeRandom(random, 3, make);
    return made;
}

// Mostly entries that are there, sometimes one that never was or is gone.
QString randomPath(QRandomGenerator &random, const QStringList &made)
{
    // One row in eight, and every row when the tree is empty, names one of three fixed paths
    // instead of a made entry.
    if (made.isEmpty() || random.bounded(8) == 0) {
        const QString vanished[] = {u"e"_s, u"a/e"_s, u"e/a"_s};
        return vanished[random.bounded(3)];
    }
    return made.at(random.bounded(int(made.size())));
}

// Names that FAT, exFAT or NTFS may refuse where Linux's own file systems
// take them, or count otherwise: refused characters, trailing dots and
// blanks, device names, non-ASCII and names long in UTF-16 units or bytes.
QString randomOddName(QRandomGenerator &random, const QString &name)
{
    const QString emoji = u"🌳"_s;
    switch (random.bounded(9)) {
    case 0:
        // The index runs from 0 to 7 over the eight characters of the literal, so each of them can
        // be appended.
        return name + QChar(u"<>:\"|?*\\"[random.bounded(8)]);
    case 1:
        return name + u'\x01';
    case 2:
        return random.bounded(2) ? u"x:*"_s : u"ä*"_s;
    case 3:
        return name + (random.bounded(2) ? u"."_s : u" "_s);
    case 4:
        return random.bounded(2) ? u"CON"_s : u"nul.txt"_s;
    case 5:
        return name + u"ä"_s;
    case 6:
        // 130 units, but 260 bytes in UTF-8: under 255 for a file system that counts units, over
        // it for one that counts bytes.
        return QString(130, u'ä');
    case 7:
        // The emoji takes two UTF-16 units, so 127 of them make 254 units, and the suffix brings
        // the total to 255 or 256.
        return emoji.repeated(127) + (random.bounded(2) ? u"n"_s : u"nn"_s); // 255 or 256 units
    default:
        return QString(255, u'n');
    }
}

QString randomNewName(QRandomGenerator &random, const QString &current)
{
    const QString names[] = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    const QString name = names[random.bounded(5)];
    const QString badNames[] = {u"../x"_s, u"a//b"_s, u"x/"_s, u"x/.."_s};
    // Eighteen equal cases: 1 each for skipped, unchanged, too long, too long in a subfolder, NUL,
    // into itself, and bad; 3 into a subfolder; 3 odd names; and cases 13 to 17, five in all, for
    // a plain name.
    switch (random.bounded(18)) {
    case 0:
        return QString();
    case 1:
        return current;
    case 2:
        return QString(256, u'n');
    case 3:
        return QString(256, u'n') + u'/' + name;
    case 4:
        // u"\0"_s is a one-character string holding NUL, so the name ends in a NUL.
        return name + u"\0"_s;
    case 5:
        // When current is a file, the new name leads through it as if it were a folder; when
        // current is a folder, the name leads into the folder itself.
        return current + u'/' + name; // a directory into itself, or through a file
    case 6:
    case 7:
    case 8:
        return names[random.bounded(5)] + u'/' + name; // into a subfolder
    case 9:
        return badNames[random.bounded(4)]; // out of the folder, or no entry
    case 10:
    case 11:
    case 12:
        return randomOddName(random, name);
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
    // Five ordinary files a to e, all renamed by one batch, so the folder holds several rows.
    QVERIFY(FileTree::make(dir.path(), {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
    // The name is built from raw bytes through PathBytes, so the file is made with exactly those
    // bytes rather than a UTF-8 spelling.
    const QString latin1 = PathBytes::decode("caf\xe9");
    // O_EXCL makes the call fail if the name is already there, so a successful open proves that
    // the file was made here.
    const int made = ::open(PathBytes::encode(dir.filePath(latin1)).constData(),
                            O_CREAT | O_EXCL | O_WRONLY, 0600);
    QVERIFY(made >= 0);
    ::close(made);
    SystemDisk disk;
    // Rows 0 and 4 both aim at the Latin-1 name, once as the first row of the folder and once
    // after several rows in it. Both must find the same file and say exists.
    QCOMPARE(predict(disk, dir.path(), {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s},
                     {latin1, u"x"_s, u"y"_s, u"z"_s, latin1}),
             (QStringList{u"exists"_s, u"renamed"_s, u"renamed"_s, u"renamed"_s, u"exists"_s}));
}

FuseMount *TestRenameCheck::mount(FuseMount::Kind kind)
{
    // operator[] inserts an empty pointer the first time a kind is asked for. The FuseMount is
    // then made, and kept even if it fails to mount, so its whyNot is not lost.
    std::unique_ptr<FuseMount> &made = m_mounts[kind];
    if (!made)
        made = std::make_unique<FuseMount>(kind);
    return made.get();
}

// The folder to work in: the temporary folder for -1, else the root of that
// FUSE mount; empty where it could not be mounted, and whyNot says why.
QString TestRenameCheck::rootOn(int fileSystem, QString &whyNot)
{
    // -1 stands for the local temporary folder; any other value is cast to a FuseMount::Kind.
    if (fileSystem < 0)
        return QDir::tempPath();
    const FuseMount *fuse = mount(FuseMount::Kind(fileSystem));
    whyNot = fuse->whyNot();
    // An empty result tells the caller to skip, with whyNot as the reason.
    return fuse->isMounted() ? fuse->path() : QString();
}

void TestRenameCheck::cleanupTestCase()
{
    m_mounts.clear();
}

namespace {

// One row, foretold and then renamed: the tooltip's reason and the failure
// box's, empty where the row is renamed.
struct Told {
    // foretold is the prediction's reason() for the row. failed is the failure's text from the
    // rename, or empty when it succeeds.
    QString foretold;
    QString failed;
};

// A fresh disk and prediction, so no earlier row's state affects this one. The prediction runs
// before the rename, so it sees the disk as it was.
Told foretellAndRename(const QString &oldPath, const QString &newName)
{
    SystemDisk disk;
    RenamePrediction prediction(disk, u'/');
    const QString foretold = prediction.predictRow(oldPath, newName).reason(newName);
    BatchRename batch(u'/');
    const std::optional<Failure> failure = batch.renameRow(oldPath, newName);
    return {foretold, failure ? failure->text : QString()};
}

// What the disk itself refuses to change, each set up in the folder of the
// row's entry "a".
enum class Setting { ReadOnlyFolder, StickyFolder, ReadOnlyMount, OtherDevice, LinkedFolder };

} // namespace

// Needed so that Setting can serve as a QTest column type and be read with QFETCH.
Q_DECLARE_METATYPE(Setting)

void TestRenameCheck::foreseesTheDisk_data()
{
    // Each row renames f/a, or f/gone for the "entry gone" row, under the given setting, and
    // expects the same text from the check and from the rename.
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("reason");

    const QString permission = u"Dafür fehlt die Berechtigung."_s;
    QTest::newRow("read-only folder") << Setting::ReadOnlyFolder << u"x"_s << permission;
    // A taken name is reported before the folder's lack of write rights.
    QTest::newRow("read-only folder, name taken")
        << Setting::ReadOnlyFolder << u"b"_s
        << u"Ein Eintrag mit diesem Namen ist schon vorhanden."_s;
    QTest::newRow("read-only folder, entry gone")
        << Setting::ReadOnlyFolder << u"x"_s << u"Den Eintrag gibt es nicht mehr."_s;
    QTest::newRow("sticky folder, neither ours") << Setting::StickyFolder << u"x"_s << permission;
    QTest::newRow("read-only mount")
        << Setting::ReadOnlyMount << u"x"_s << u"Das Dateisystem ist schreibgeschützt."_s;
    QTest::newRow("subfolder on another device")
        << Setting::OtherDevice << u"mnt/x"_s << u"Das Ziel liegt auf einem anderen Dateisystem."_s;
    // OtherDevice mounts only f/mnt, so a rename that stays in f is unaffected and succeeds.
    QTest::newRow("same device, in place") << Setting::OtherDevice << u"x"_s << QString();
    QTest::newRow("linked subfolder")
        << Setting::LinkedFolder << u"lnk/x"_s
        << u"Der Ordner „lnk“ ist eine Verknüpfung, der Taufwerk nicht folgt."_s;
}

// The check foresees what the disk refuses to change, and tells it in the
// words the rename then gives.
void TestRenameCheck::foreseesTheDisk()
{
    QFETCH(Setting, setting);
    QFETCH(QString, newName);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString folder = dir.filePath(u"f"_s);
    // f holds the entries to rename and the folder mnt. real lies outside f and is reached from f
    // only through the link f/lnk.
    QVERIFY(FileTree::make(dir.path(), {u"f/"_s, u"f/a"_s, u"f/b"_s, u"f/mnt/"_s, u"real/"_s}));
    QVERIFY(QFile::link(dir.filePath(u"real"_s), dir.filePath(u"f/lnk"_s)));
    const QByteArray folderBytes = QFile::encodeName(folder);
    // The folders stay open to the lowered rights on the way there.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // Restores f's write bit when the test leaves, whatever the setting, so the temporary folder
    // can still remove its entries.
    const auto writable = qScopeGuard([&] { ::chmod(folderBytes.constData(), 0755); });
    // The mount lasts as long as this pointer, that is, to the end of the test.
    std::unique_ptr<PrivateMount> privateMount;
    QString oldPath = dir.filePath(u"f/a"_s);
    switch (setting) {
    case Setting::ReadOnlyFolder:
        // Only this row points at an entry that was never made, so the folder's missing write
        // rights meet a missing entry.
        if (QTest::currentDataTag() == QByteArrayView("read-only folder, entry gone"))
            oldPath = dir.filePath(u"f/gone"_s);
        // Read and search rights, but no write rights, so no entry in f can be renamed.
        QCOMPARE(::chmod(folderBytes.constData(), 0555), 0);
        break;
    case Setting::StickyFolder:
        // A folder like /tmp: a file there is its owner's to rename.
        if (::chown(folderBytes.constData(), 65534, 65534) != 0 ||
            ::chown(QFile::encodeName(oldPath).constData(), 65534, 65534) != 0)
            QSKIP("the entries cannot be handed to another user here");
        // Sticky bit plus full rights for all. In such a folder, an entry can be renamed only by
        // its owner, the folder's owner or a privileged process, and here the test is neither
        // owner.
        QCOMPARE(::chmod(folderBytes.constData(), 01777), 0);
        break;
    case Setting::ReadOnlyMount:
        privateMount = PrivateMount::readOnly(folder);
        break;
    case Setting::OtherDevice:
        // f/mnt becomes another file system, so any target under it crosses devices.
        privateMount = PrivateMount::tmpfs(dir.filePath(u"f/mnt"_s), 64);
        break;
    case Setting::LinkedFolder:
        break;
    }
    if (!privateMount && (setting == Setting::ReadOnlyMount || setting == Setting::OtherDevice))
        QSKIP("this process may not mount");
    // The foretelling and renaming below run while this hold is in place; if it cannot hold, the
    // row is skipped.
    const PermissionBitsHold bitsHold;
    if (!bitsHold.holds())
        QSKIP("root's capabilities cannot be lowered here");
    const Told told = foretellAndRename(oldPath, newName);
    QCOMPARE(told.foretold, reason);
    QCOMPARE(told.failed, reason);
}

void TestRenameCheck::namesOnTheMount_data()
{
    QTest::addColumn<int>("fileSystem"); // a FuseMount::Kind
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("reason"); // empty where the disk takes the name

    // refused adds a row whose name the disk must reject with the given reason. taken adds a row
    // with an empty reason, meaning the disk takes the name.
    const auto refused = [](const QByteArray &row, FuseMount::Kind kind, const QString &name,
                            const QString &reason) {
        QTest::addRow("%s", row.constData()) << int(kind) << name << reason;
    };
    const auto taken = [&refused](const QByteArray &row, FuseMount::Kind kind,
                                  const QString &name) { refused(row, kind, name, QString()); };
    const QString character = u"Das Zeichen „%1“ ist in Dateinamen nicht erlaubt."_s;
    const QString control = u"Das Steuerzeichen %1 ist in Dateinamen nicht erlaubt."_s;
    const QString tooLong = u"Der Name ist zu lang für das Dateisystem."_s;
    const QString longUmlauts(130, u'ä');
    const QString emoji = u"🌳"_s;
    using K = FuseMount::Kind;
    // The rows both FUSE kinds share: eight forbidden characters and two control characters are
    // refused. Trailing dots and blanks and device names are accepted. 255 units pass and 256 are
    // too long.
    for (const K kind : {K::ExfatFuse, K::FuseFat}) {
        const QByteArray tag = kind == K::ExfatFuse ? "exfat-fuse: " : "fusefat: ";
        const auto row = [&tag](const QByteArray &name) { return tag + name; };
        // All eight characters are ASCII, so unicode() fits into a char for the row's tag.
        for (const QChar forbidden : QStringView(u"<>:\"|?*\\"))
            refused(row(QByteArray("x") + char(forbidden.unicode()) + "y"), kind,
                    u"x"_s + forbidden + u'y', character.arg(forbidden));
        refused(row("x:*"), kind, u"x:*"_s, character.arg(QChar(u':')));
        refused(row("U+0001"), kind, u"a\u0001"_s, control.arg(u"U+0001"_s));
        refused(row("U+001F"), kind, u"a\u001f"_s, control.arg(u"U+001F"_s));
        taken(row("trailing dot"), kind, u"a."_s);
        taken(row("trailing blank"), kind, u"a "_s);
        taken(row("device name"), kind, u"CON"_s);
        taken(row("device name with extension"), kind, u"nul.txt"_s);
        taken(row("255 units"), kind, QString(255, u'n'));
        refused(row("256 units"), kind, QString(256, u'n'), tooLong);
    }
    taken("exfat-fuse: ä", K::ExfatFuse, u"ä"_s);
    refused("exfat-fuse: ä and *", K::ExfatFuse, u"ä*"_s, character.arg(QChar(u'*')));
    taken("exfat-fuse: U+007F", K::ExfatFuse, u"a\u007f"_s);
    // 130 umlauts are 260 bytes but only 130 units, and exfat-fuse takes them.
    taken("exfat-fuse: 130 umlauts", K::ExfatFuse, longUmlauts);
    taken("exfat-fuse: 255 units of emoji", K::ExfatFuse, emoji.repeated(127) + u'n');
    // 128 emoji make 256 UTF-16 units, one over the limit; 127 emoji plus 'n' make exactly 255.
    refused("exfat-fuse: 256 units of emoji", K::ExfatFuse, emoji.repeated(128), tooLong);
    const QString unsupported = u"Das Dateisystem nimmt das Zeichen „%1“ nicht an."_s;
    // On fusefat the ä is named as the refused character, ahead of the '*'; exfat-fuse takes ä and
    // names the '*' instead.
    refused("fusefat: ä*", K::FuseFat, u"ä*"_s, unsupported.arg(QChar(u'ä')));
    refused("fusefat: emoji", K::FuseFat, u"a"_s + emoji, unsupported.arg(emoji));
    refused("fusefat: U+007F", K::FuseFat, u"a\u007f"_s, control.arg(u"U+007F"_s));
}

// Each name goes to the disk twice: once as it is, bypassing every check of
// the program, to learn what the disk takes; then foretold and renamed as
// "Umbenennen" does. The check and the rename refuse just what the disk does.
void TestRenameCheck::namesOnTheMount()
{
    QFETCH(int, fileSystem);
    QFETCH(QString, newName);
    QFETCH(QString, reason);

    const FuseMount *fuse = mount(FuseMount::Kind(fileSystem));
    if (!fuse->isMounted())
        QSKIP(qPrintable(fuse->whyNot()));
    QTemporaryDir dir(fuse->path() + u"/namesXXXXXX"_s);
    QVERIFY(FileTree::make(dir.path(), {u"a.txt"_s}));
    const QString oldPath = dir.filePath(u"a.txt"_s);
    const QStringList before = FileTree::list(dir.path());
    // The disk's own answer, without any of the program's checks: nonzero exactly where the row
    // expects a reason.
    const int refusal = renameNoReplace(oldPath, dir.filePath(newName));
    QCOMPARE(refusal != 0, !reason.isEmpty());
    if (refusal == 0)
        QCOMPARE(renameNoReplace(dir.filePath(newName), oldPath), 0);
    QCOMPARE(FileTree::list(dir.path()), before); // the disk lost nothing
    const Told told = foretellAndRename(oldPath, newName);
    QCOMPARE(told.foretold, reason);
    QCOMPARE(told.failed, reason);
}

// On a file system that takes both spellings for one name, the rows of a
// batch meet each other's names in any spelling.
void TestRenameCheck::rowsOnTheMount_data()
{
    QTest::addColumn<int>("fileSystem"); // a FuseMount::Kind
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("paths"); // as listed, row by row
    QTest::addColumn<QStringList>("newNames");
    QTest::addColumn<QStringList>("expected");

    using L = QStringList;
    using K = FuseMount::Kind;
    for (const K kind : {K::ExfatFuse, K::FuseFat}) {
        const char *tag = kind == K::ExfatFuse ? "exfat-fuse" : "fusefat";
        // Returns the new row with its file-system column already filled, so the row's other
        // columns can be streamed after it.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", tag, name) << int(kind);
        };
        row("targets in other letter case")
            << L{u"Xa"_s, u"xb"_s} << L{u"Xa"_s, u"xb"_s} << L{u"X"_s, u"x"_s}
            << L{u"renamed"_s, u"taken by 0"_s};
        row("into a name freed in other letter case")
            << L{u"A"_s, u"b"_s} << L{u"A"_s, u"b"_s} << L{u"z"_s, u"a"_s}
            << L{u"renamed"_s, u"renamed"_s};
        // Row 0 moves x to a; row 1 then renames that a to A, which is only a change of letter
        // case and succeeds.
        row("case only after arriving")
            << L{u"x"_s} << L{u"x"_s, u"a"_s} << L{u"a"_s, u"A"_s} << L{u"renamed"_s, u"renamed"_s};
        row("listed again in other letter case")
            << L{u"a"_s} << L{u"a"_s, u"A"_s} << L{u"b"_s, u"c"_s}
            << L{u"renamed"_s, u"gone by 0"_s};
    }
}

void TestRenameCheck::rowsOnTheMount()
{
    QFETCH(int, fileSystem);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, newNames);
    QFETCH(QStringList, expected);

    const FuseMount *fuse = mount(FuseMount::Kind(fileSystem));
    if (!fuse->isMounted())
        QSKIP(qPrintable(fuse->whyNot()));
    QTemporaryDir dir(fuse->path() + u"/rowsXXXXXX"_s);
    QVERIFY(FileTree::make(dir.path(), entries));
    SystemDisk disk;
    // Every row is foretold on the untouched tree before any rename, and the batch then renames
    // them in list order.
    RenamePrediction prediction(disk, u'/');
    QList<RenameOutcome> foretold;
    for (qsizetype i = 0; i < paths.size(); ++i)
        foretold.append(prediction.predictRow(dir.filePath(paths.at(i)), newNames.at(i)));
    QStringList described;
    for (const RenameOutcome &outcome : foretold)
        described.append(describe(outcome));
    QCOMPARE(described, expected);
    BatchRename batch(u'/');
    for (qsizetype i = 0; i < paths.size(); ++i)
        QCOMPARE(category(batch.renameRow(dir.filePath(paths.at(i)), newNames.at(i))),
                 category(foretold.at(i)));
}

namespace {

// A random row as the check foretold it and as the batch then did it.
QByteArray rowAsTold(quint32 seed, qsizetype row, const QString &path, const QString &newName,
                     const RenameOutcome &foretold, const std::optional<Failure> &failure)
{
    // Holds the seed, row, path, new name, foretold word and failure text, so that a failing row
    // can be replayed from its seed.
    return "seed " + QByteArray::number(seed) + ", row " + QByteArray::number(row) + ": " +
           path.toUtf8() + " -> " + newName.toUtf8() + ": " + describe(foretold).toUtf8() + " / " +
           (failure ? failure->text.toUtf8() : "done");
}

} // namespace

void TestRenameCheck::randomBatchesComeOutAsForetold_data()
{
    QTest::addColumn<int>("fileSystem"); // a FuseMount::Kind, or -1 for the temporary folder's
    QTest::addColumn<quint32>("seeds");
    QTest::addColumn<bool>("flat");

    // FUSE answers slowly: fewer batches there. fusefat lists a directory
    // moved within it as empty, so its trees hold files alone.
    QTest::newRow("temporary folder") << -1 << 2000u << false;
    // A smaller number of seeds for FUSE, as its comment says; flat is on only for fusefat.
    QTest::newRow("exfat-fuse") << int(FuseMount::ExfatFuse) << 150u << false;
    QTest::newRow("fusefat") << int(FuseMount::FuseFat) << 150u << true;
}

// Random batches over small trees: every row's foretold outcome is what the
// batch rename then does with it, row by row, on Linux's own file systems
// and on FAT and exFAT through FUSE alike.
void TestRenameCheck::randomBatchesComeOutAsForetold()
{
    QFETCH(int, fileSystem);
    QFETCH(quint32, seeds);
    QFETCH(bool, flat);

    QString whyNot;
    const QString root = rootOn(fileSystem, whyNot);
    if (root.isEmpty())
        QSKIP(qPrintable(whyNot));
    // Each seed gives the same tree and rows on every run, in a fresh folder of its own.
    for (quint32 seed = 1; seed <= seeds; ++seed) {
        QRandomGenerator random(seed);
        QTemporaryDir dir(root + u"/batchXXXXXX"_s);
        QVERIFY(dir.isValid());
        const QStringList made = makeRandomTree(dir.path(), random, flat);
        QStringList paths;
        QStringList newNames;
        // From one to eight rows.
        for (int row = 0, rows = 1 + random.bounded(8); row < rows; ++row) {
            paths.append(randomPath(random, made));
            // The entry's own name, after the last '/': "a/e" gives "e", and a path without '/' is
            // kept whole, since lastIndexOf returns -1.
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
            QVERIFY2(category(foretold.at(i)) == category(failure),
                     rowAsTold(seed, i, paths.at(i), newNames.at(i), foretold.at(i), failure));
        }
    }
}

namespace {

// A series s1 … sN beside the tree, and rows that move it up or down by one
// or round in a ring, now and then with the name past its head taken by a
// file that is not listed; and rings among the tree's own entries.
void addPlannedRows(QRandomGenerator &random, const QString &root, const QStringList &made,
                    QStringList &paths, QStringList &newNames)
{
    // A series of 2 to 5 files, s1 to sN.
    const int length = 2 + random.bounded(4);
    for (int i = 1; i <= length; ++i)
        FileTree::make(root, {u"s%1"_s.arg(i)});
    const int shape = random.bounded(3); // up, down, ring
    // For an upward shift, one time in three an unlisted file s(N+1) is made, so the head's target
    // is taken and the rows behind it are blocked.
    if (shape == 0 && random.bounded(3) == 0)
        FileTree::make(root, {u"s%1"_s.arg(length + 1)});
    for (int i = 1; i <= length; ++i) {
        paths.append(u"s%1"_s.arg(i));
        // Up: si→s(i+1). Down: si→s(i−1), so s1 goes to s0, which is not made. Ring: i % N + 1, so
        // with N = 3 that is s1→s2, s2→s3, s3→s1.
        const int target = shape == 0 ? i + 1 : shape == 1 ? i - 1 : i % length + 1;
        newNames.append(u"s%1"_s.arg(target));
    }
    // A ring among entries of the tree, in one folder.
    QStringList top;
    for (const QString &entry : made) {
        if (!entry.contains(u'/'))
            top.append(entry);
    }
    // Half the time, and only when there are at least two top-level entries, each of them takes
    // the next one's name, and the last takes the first's.
    if (top.size() >= 2 && random.bounded(2)) {
        for (qsizetype i = 0; i < top.size(); ++i) {
            paths.append(top.at(i));
            newNames.append(top.at((i + 1) % top.size()));
        }
    }
}

// The rows in a random order: the plan, not the list, decides which goes first.
void shuffle(QRandomGenerator &random, QStringList &paths, QStringList &newNames)
{
    // Fisher–Yates shuffle: j runs from 0 to i. The same swap on both lists keeps each path with
    // its new name.
    for (qsizetype i = paths.size() - 1; i > 0; --i) {
        const qsizetype j = random.bounded(int(i + 1));
        paths.swapItemsAt(i, j);
        newNames.swapItemsAt(i, j);
    }
}

} // namespace

void TestRenameCheck::randomPlannedBatchesComeOutAsForetold_data()
{
    // The same file systems, seed counts and flat settings as randomBatchesComeOutAsForetold.
    randomBatchesComeOutAsForetold_data();
}

// Random batches with chains, series shifted both ways and rings, mixed with
// the random rows above, in a random order: the marks the check foretells
// for the whole batch are what "Umbenennen" then does with each row, and
// whatever fails, every entry is still there and none under a temporary name.
void TestRenameCheck::randomPlannedBatchesComeOutAsForetold()
{
    QFETCH(int, fileSystem);
    QFETCH(quint32, seeds);
    QFETCH(bool, flat);

    QString whyNot;
    const QString root = rootOn(fileSystem, whyNot);
    if (root.isEmpty())
        QSKIP(qPrintable(whyNot));
    for (quint32 seed = 1; seed <= seeds; ++seed) {
        QRandomGenerator random(seed);
        QTemporaryDir dir(root + u"/planXXXXXX"_s);
        QVERIFY(dir.isValid());
        const QStringList made = makeRandomTree(dir.path(), random, flat);
        QStringList paths, newNames;
        addPlannedRows(random, dir.path(), made, paths, newNames);
        // Up to four more random rows. Half of them are named s0 to s6, so they collide with the
        // series and with the names just outside it.
        for (int row = 0, rows = random.bounded(5); row < rows; ++row) {
            paths.append(randomPath(random, made));
            const QString current = paths.last().mid(paths.last().lastIndexOf(u'/') + 1);
            newNames.append(random.bounded(2) ? u"s%1"_s.arg(random.bounded(7))
                                              : randomNewName(random, current));
        }
        shuffle(random, paths, newNames);
        // The paths become absolute only after the shuffle, since the shuffle works on the short
        // names.
        for (QString &path : paths)
            path = dir.filePath(path);
        // The number of entries before the batch; afterwards it must be the same, so that nothing
        // is lost or doubled.
        const qsizetype entries = FileTree::list(dir.path()).size();

        RenameCheck check(u'/');
        QSignalSpy finished(&check, &RenameCheck::finished);
        // The check runs asynchronously and reports through finished; argument 1 of the signal
        // holds one outcome per row.
        check.start(renameRows(paths, newNames));
        QVERIFY(finished.wait());
        const auto foretold = finished.at(0).at(1).value<QList<RenameOutcome>>();
        BatchRename batch(u'/');
        // The whole batch is renamed at once with the same rows, so the plan decides the order in
        // which they are done.
        const QList<BatchRename::RowEnd> ends = batch.renameAll(renameRows(paths, newNames));
        for (qsizetype i = 0; i < paths.size(); ++i) {
            std::optional<Failure> failure;
            // Only a row that ended as Failed counts as a failure here; every other end counts as
            // done.
            if (ends.at(i).state == BatchRename::RowEnd::Failed)
                failure = ends.at(i).failure;
            QVERIFY2(category(foretold.at(i)) == category(failure),
                     rowAsTold(seed, i, paths.at(i), newNames.at(i), foretold.at(i), failure));
        }
        const QStringList after = FileTree::list(dir.path());
        QCOMPARE(after.size(), entries);
        // No name in the folder may contain ".taufwerk", which this test takes as the mark of a
        // temporary name.
        QVERIFY(!after.join(u' ').contains(u".taufwerk"_s));
    }
}

void TestRenameCheck::checkReportsEveryRow()
{
    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), {u"a"_s, u"b"_s, u"c"_s}));
    const QStringList paths = {dir.filePath(u"a"_s), dir.filePath(u"b"_s), dir.filePath(u"c"_s)};
    // a→x is renamed, b→x is taken by row 0, and c→a is renamed because row 0 has already freed a.
    const QStringList newNames = {u"x"_s, u"x"_s, u"a"_s};
    RenameCheck check(u'/');
    QSignalSpy finished(&check, &RenameCheck::finished);
    // start returns the check's generation number, which finished then carries as its argument 0.
    const quint64 generation = check.start(renameRows(paths, newNames));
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

void TestRenameCheck::checkFindsEveryFoldersRules_data()
{
    // Each row expects the rules of the one folder holding a.txt, whatever its new name: none, the
    // same, refused, or into a missing folder.
    QTest::addColumn<int>("fileSystem"); // a FuseMount::Kind, or -1 for the temporary folder
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("rules"); // a NameRules

    const int local = -1;
    QTest::newRow("local: no new name") << local << QString() << int(NameRules::Posix);
    QTest::newRow("local: a name taken") << local << u"b:c"_s << int(NameRules::Posix);
    QTest::newRow("fusefat: no new name")
        << int(FuseMount::FuseFat) << QString() << int(NameRules::FuseFat);
    QTest::newRow("fusefat: the same name")
        << int(FuseMount::FuseFat) << u"a.txt"_s << int(NameRules::FuseFat);
    QTest::newRow("fusefat: a name it refuses")
        << int(FuseMount::FuseFat) << u"b:c"_s << int(NameRules::FuseFat);
    QTest::newRow("exfat-fuse: a name into a folder that is not there")
        << int(FuseMount::ExfatFuse) << u"neu/b"_s << int(NameRules::ExfatFuse);
}

// The check finds the name rules of every row's own folder, whatever its new
// name, so that "Umbenennen" has them for any name typed after it.
void TestRenameCheck::checkFindsEveryFoldersRules()
{
    QFETCH(int, fileSystem);
    QFETCH(QString, newName);
    QFETCH(int, rules);

    QString whyNot;
    const QString root = rootOn(fileSystem, whyNot);
    if (root.isEmpty())
        QSKIP(qPrintable(whyNot));
    QTemporaryDir dir(root + u"/rulesXXXXXX"_s);
    QVERIFY(FileTree::make(dir.path(), {u"a.txt"_s}));
    RenameCheck check(u'/');
    QSignalSpy finished(&check, &RenameCheck::finished);
    check.start(renameRows({dir.filePath(u"a.txt"_s)}, {newName}));
    QVERIFY(finished.wait());
    // The table is keyed by the folder's path with a trailing '/' and holds only this one folder.
    const QHash<QString, NameRules> found{{dir.path() + u'/', NameRules(rules)}};
    QCOMPARE(check.nameRules(), found);
}

namespace {

// Many rows of entries that are not there: a check long enough to be
// cancelled while it runs.
RenameRows manyRows(const QString &root, const QString &newName)
{
    RenameRows rows;
    // Two hundred thousand rows, f0 to f199999, none of which exists; enough that the check is
    // still running when the next start comes.
    rows.count = 200'000;
    rows.path = [root](qsizetype row) { return root + u"/f"_s + QString::number(row); };
    // The new name is appended to out, which may already hold text.
    rows.appendNewName = [newName](qsizetype, QString &out) { out += newName; };
    return rows;
}

} // namespace

void TestRenameCheck::newerCheckCancelsOlder()
{
    QTemporaryDir dir;
    RenameCheck check(u'/');
    QSignalSpy finished(&check, &RenameCheck::finished);
    // Three starts in a row: the later ones replace the earlier checks before those can finish.
    const quint64 first = check.start(manyRows(dir.path(), u"x"_s));
    check.start(manyRows(dir.path(), u"y"_s));
    const quint64 last = check.start(renameRows({dir.filePath(u"a"_s)}, {u"b"_s}));
    // Generations rise with each start.
    QVERIFY(last > first);
    QVERIFY(finished.wait());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<quint64>(), last);
    // Only the last check reports; its one row names a file that was never made, so it is gone.
    QCOMPARE(finished.at(0).at(1).value<QList<RenameOutcome>>(),
             QList<RenameOutcome>{RenameOutcome::Gone});
}

void TestRenameCheck::cancelledCheckIsNeverReported()
{
    QTemporaryDir dir;
    RenameCheck check(u'/');
    QSignalSpy finished(&check, &RenameCheck::finished);
    check.start(renameRows({dir.filePath(u"a"_s)}, {u"b"_s}));
    // The check is cancelled straight after it starts, before the event loop has had a turn.
    check.cancel();
    QVERIFY(!check.isChecking());
    // A later check shows that the cancelled one has had its chance to report.
    const quint64 later = check.start(renameRows({dir.filePath(u"a"_s)}, {u"a"_s}));
    QVERIFY(finished.wait());
    QCOMPARE(finished.size(), 1);
    // The only report belongs to the later check; the cancelled one never emits finished.
    QCOMPARE(finished.at(0).at(0).value<quint64>(), later);
}

// Runs the tests with a core application and no GUI; its event loop is what QSignalSpy::wait
// needs.
QTEST_GUILESS_MAIN(TestRenameCheck)
#include "tst_renamecheck.moc"

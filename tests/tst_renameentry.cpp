// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetree.h"
#include "fusemount.h"
#include "kernelrefusal.h"
#include "neverreplace.h"
#include "rename/batchrename.h"
#include "rename/renameentry.h"
#include "rename/renameplan.h"
#include "rename/reservationjournal_linux.h"
#include "rename/temporaryname.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Where a row runs: in the temporary folder, or on a FUSE mount of its own.
enum class Disk { Temporary, ExfatFuse, FuseFat };

// The errors Linux gives in the cases every platform shares.
constexpr NeverReplace::Errors linuxErrors = {.exists = EEXIST,
                                              .missing = ENOENT,
                                              .noFolder = ENOENT,
                                              .intoItself = EINVAL,
                                              .tooLong = ENAMETOOLONG,
                                              .badName = EINVAL};

template <typename Row>
void addNeverReplaceRows(const Row &row, const QList<NeverReplace::Case> &cases)
{
    for (const NeverReplace::Case &c : cases)
        row(c.name) << c.entries << c.from << c.to << c.error << c.after;
}

} // namespace

class TestRenameEntry : public QObject {
    Q_OBJECT

private slots:
    void filterRefusesTheFlag();
    void rename_data();
    void rename();
    void samePathIsNothingToDo();
    void throughTemporary_data();
    void throughTemporary();
    void hardLinkedSpellingsStayApart();
    void sweepTakesOnlyItsOwn_data();
    void sweepTakesOnlyItsOwn();
    void cleanupTestCase();

private:
    QString rowDirectory(Disk disk);

    std::map<Disk, std::unique_ptr<FuseMount>> m_mounts; // each made at its first row
};

void TestRenameEntry::filterRefusesTheFlag()
{
    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), {u"a"_s}));
    const QByteArray from = QFile::encodeName(dir.filePath(u"a"_s));
    const QByteArray to = QFile::encodeName(dir.filePath(u"b"_s));
    const int error = runUnder(Refusal::Flag, [&] {
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                           RENAME_NOREPLACE) == 0
                   ? 0
                   : errno;
    });
    if (error == -1)
        QSKIP("no seccomp filters here");
    QCOMPARE(error, EINVAL);
}

// Every case on the file system as it is, on one that refuses the
// no-replace flag (FUSE exfat, NFS), and on one without hard links as well;
// then the main cases on real exFAT and FAT file systems through FUSE, which
// refuse both and take both spellings of a name for one.
void TestRenameEntry::rename_data()
{
    QTest::addColumn<Disk>("disk");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("after");

    using L = QStringList;
    struct Place {
        const char *name;
        Disk disk;
        Refusal refusal;
    };
    const Place places[] = {{"as is", Disk::Temporary, Refusal::None},
                            {"no flag", Disk::Temporary, Refusal::Flag},
                            {"no flag, no links", Disk::Temporary, Refusal::FlagAndLinks},
                            {"exfat-fuse", Disk::ExfatFuse, Refusal::None},
                            {"fusefat", Disk::FuseFat, Refusal::None}};
    for (const Place &place : places) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", place.name, name) << place.disk << place.refusal;
        };
        // fusefat itself drops what a renamed directory holds, however it is
        // renamed: there its directories are empty.
        const bool full = place.disk != Disk::FuseFat;
        const L dir = full ? L{u"d/"_s, u"d/f"_s} : L{u"d/"_s};
        addNeverReplaceRows(
            row, NeverReplace::cases(linuxErrors, full ? NeverReplace::Directories::WithContent
                                                       : NeverReplace::Directories::Empty));
        row("case only") << L{u"a.txt"_s} << u"a.txt"_s << u"A.TXT"_s << 0 << L{u"A.TXT=a.txt"_s};
        if (place.disk != Disk::Temporary) {
            // Both spellings are one name here.
            row("case only, directory")
                << dir << u"d"_s << u"D"_s << 0 << (full ? L{u"D/"_s, u"D/f=d/f"_s} : L{u"D/"_s});
            row("onto another file in other letter case")
                << L{u"a.txt"_s, u"b.txt"_s} << u"a.txt"_s << u"B.TXT"_s << EEXIST
                << L{u"a.txt=a.txt"_s, u"b.txt=b.txt"_s};
            continue;
        }
        row("umlauts") << L{u"ä.txt"_s} << u"ä.txt"_s << u"Übergröße.txt"_s << 0
                       << L{u"Übergröße.txt=ä.txt"_s};
        row("symlink itself") << L{u"t"_s, u"l->t"_s} << u"l"_s << u"m"_s << 0
                              << L{u"m->t"_s, u"t=t"_s};
        row("onto a dangling symlink")
            << L{u"a"_s, u"l->gone"_s} << u"a"_s << u"l"_s << EEXIST << L{u"a=a"_s, u"l->gone"_s};
        row("into a linked folder") << L{u"a"_s, u"real/"_s, u"l->real"_s} << u"a"_s << u"l/b"_s
                                    << ELOOP << L{u"a=a"_s, u"l->real"_s, u"real/"_s};
        row("through a linked folder below a real one")
            << L{u"a"_s, u"real/"_s, u"d/"_s, u"d/l->../real"_s} << u"a"_s << u"d/l/b"_s << ELOOP
            << L{u"a=a"_s, u"d/"_s, u"d/l->real"_s, u"real/"_s};
        row("into a folder below a linked one")
            << L{u"a"_s, u"real/"_s, u"real/d/"_s, u"l->real"_s} << u"a"_s << u"l/d/b"_s << ELOOP
            << L{u"a=a"_s, u"l->real"_s, u"real/"_s, u"real/d/"_s};
        addNeverReplaceRows(row, NeverReplace::refusedNames(linuxErrors));
        // Cut short at the NUL, this would name "a".
        row("NUL in the old path") << L{u"a"_s} << u"a\0b"_s << u"c"_s << EINVAL << L{u"a=a"_s};
    }
}

// A fresh directory for one row, on the row's disk; empty when that disk
// cannot be had here.
QString TestRenameEntry::rowDirectory(Disk disk)
{
    if (disk == Disk::Temporary)
        return QDir::tempPath();
    auto &mount = m_mounts[disk];
    if (!mount)
        mount = std::make_unique<FuseMount>(disk == Disk::ExfatFuse ? FuseMount::ExfatFuse
                                                                    : FuseMount::FuseFat);
    return mount->isMounted() ? mount->path() : QString();
}

void TestRenameEntry::rename()
{
    QFETCH(Disk, disk);
    QFETCH(Refusal, refusal);
    QFETCH(QStringList, entries);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, error);
    QFETCH(QStringList, after);

    const QString root = rowDirectory(disk);
    if (root.isEmpty())
        QSKIP(qPrintable(m_mounts[disk]->whyNot()));
    QTemporaryDir dir(root + u"/row-XXXXXX"_s);
    QVERIFY(dir.isValid());
    QVERIFY(FileTree::make(dir.path(), entries));
    const int result = runUnder(refusal, [&] {
        const std::optional<Failure> failure =
            EntryRenamer().rename(dir.filePath(from), dir.filePath(to));
        return failure ? failure->error.number : 0;
    });
    if (result == -1)
        QSKIP("no seccomp filters here");
    QCOMPARE(Failure::ofNative(result).text, Failure::ofNative(error).text);
    QCOMPARE(FileTree::list(dir.path()), after);
}

// Unmounted here at the latest, whatever failed.
// A reservation listed in the journal, then the batch killed: the sweep
// removes the name only where it still holds that very reservation, empty.
void TestRenameEntry::sweepTakesOnlyItsOwn_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("inPlace"); // what stands at the name when swept
    QTest::addColumn<bool>("inodeListed");
    QTest::addColumn<bool>("goneListed");
    QTest::addColumn<bool>("removed");

    QTest::newRow("reservation") << false << u"reservation"_s << true << false << true;
    QTest::newRow("killed before its inode") << false << u"reservation"_s << false << false << true;
    QTest::newRow("reserved folder") << true << u"reservation"_s << true << false << true;
    QTest::newRow("renamed over") << false << u"file"_s << true << false << false;
    QTest::newRow("renamed over, inode unlisted") << false << u"file"_s << false << false << false;
    QTest::newRow("older empty file") << false << u"old empty file"_s << true << false << false;
    QTest::newRow("older empty file, inode unlisted")
        << false << u"old empty file"_s << false << false << false;
    QTest::newRow("link") << false << u"link"_s << true << false << false;
    QTest::newRow("folder filled") << true << u"filled"_s << true << false << false;
    QTest::newRow("file for a folder") << true << u"reservation file"_s << false << false << false;
    QTest::newRow("listed as gone") << false << u"reservation"_s << true << true << false;
}

void TestRenameEntry::sweepTakesOnlyItsOwn()
{
    QFETCH(bool, directory);
    QFETCH(QString, inPlace);
    QFETCH(bool, inodeListed);
    QFETCH(bool, goneListed);
    QFETCH(bool, removed);

    QTemporaryDir runtime, dir;
    QVERIFY(runtime.isValid() && dir.isValid());
    const QByteArray journalPath = QFile::encodeName(runtime.filePath(u"journal"_s));
    const QString namePath = dir.filePath(u"n"_s), otherPath = dir.filePath(u"other"_s);
    const QByteArray name = QFile::encodeName(namePath), other = QFile::encodeName(otherPath);
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY);
    QVERIFY(folder >= 0);
    {
        ReservationJournal journal(journalPath);
        const long long entry = journal.intend(folder, "n", directory);
        ::close(folder);
        QVERIFY(entry >= 0);
        if (directory && inPlace != u"reservation file"_s)
            QVERIFY(::mkdir(name.constData(), 0700) == 0);
        else
            QVERIFY(FileTree::make(dir.path(), {u"n"_s}) && QFile::resize(namePath, 0));
        struct stat reserved;
        QVERIFY(::lstat(name.constData(), &reserved) == 0);
        if (inodeListed)
            journal.made(entry, reserved.st_ino);
        if (goneListed)
            journal.gone(entry);
        // What came to stand there since, put in place over the reservation.
        if (inPlace == u"file"_s)
            QVERIFY(FileTree::make(dir.path(), {u"other"_s}));
        if (inPlace == u"old empty file"_s) {
            QVERIFY(FileTree::make(dir.path(), {u"other"_s}) && QFile::resize(otherPath, 0));
            const timespec anHourAgo[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
            QVERIFY(::utimensat(AT_FDCWD, other.constData(), anHourAgo, 0) == 0);
        }
        if (inPlace == u"link"_s)
            QVERIFY(::symlink("elsewhere", other.constData()) == 0);
        if (QFileInfo(otherPath).exists() || QFileInfo(otherPath).isSymLink())
            QVERIFY(::rename(other.constData(), name.constData()) == 0);
        if (inPlace == u"filled"_s)
            QVERIFY(FileTree::make(dir.path(), {u"n/inside"_s}));
    } // the batch killed: its journal lists what it had

    sweepReservations(journalPath);
    struct stat left;
    QCOMPARE(::lstat(name.constData(), &left) != 0, removed);
    QCOMPARE(QFileInfo(QFile::decodeName(journalPath)).size(), 0);
}

void TestRenameEntry::cleanupTestCase()
{
    m_mounts.clear();
}

// Not even looked up: a path that names nothing is still nothing to do. The
// plan decides it, so the rename never meets such a row.
void TestRenameEntry::samePathIsNothingToDo()
{
    QTemporaryDir dir;
    QString newPath;
    QCOMPARE(planRename(dir.filePath(u"gone"_s), u"gone", u'/', newPath).kind,
             RenamePlan::Unchanged);
    QVERIFY(!BatchRename(u'/').renameRow(dir.filePath(u"gone"_s), u"gone"_s));
}

// The case-only sequence on real files, with a step that can refuse: each
// answer is what the step says at that call, -1 letting it really rename.
void TestRenameEntry::throughTemporary_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("two steps") << QList<int>{} << 0 << 2 << QStringList{u"A.TXT=a.txt"_s};
    QTest::newRow("temporary name taken")
        << QList<int>{EEXIST} << 0 << 3 << QStringList{u"A.TXT=a.txt"_s};
    QTest::newRow("second step refused, moved back")
        << QList<int>{-1, EEXIST} << EEXIST << 3 << QStringList{u"a.txt=a.txt"_s};
    QTest::newRow("first step refused")
        << QList<int>{EACCES} << EACCES << 1 << QStringList{u"a.txt=a.txt"_s};
    QTest::newRow("second step and way back refused")
        << QList<int>{-1, EEXIST, EACCES} << EEXIST << 3 << QStringList{u"<temporary>=a.txt"_s};
}

void TestRenameEntry::throughTemporary()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, error);
    QFETCH(int, calls);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), {u"a.txt"_s}));
    const QString from = dir.filePath(u"a.txt"_s), to = dir.filePath(u"A.TXT"_s);
    QList<std::pair<QString, QString>> steps;
    bool fresh = true;
    const auto step = [&](const QString &stepFrom, const QString &stepTo) {
        fresh = fresh && (stepTo == from || stepTo == to || !QFileInfo::exists(stepTo));
        steps.append({stepFrom, stepTo});
        const int answer = answers.value(steps.size() - 1, -1);
        return answer >= 0 ? answer : renameNoReplace(stepFrom, stepTo);
    };

    const std::optional<Failure> result = renameThroughTemporary(from, to, step);
    QCOMPARE(result ? result->error.number : 0, error);
    QCOMPARE(steps.size(), calls);
    QVERIFY(fresh);
    QCOMPARE(steps.first().first, from);
    const QString temporary = steps.last().first == from ? steps.last().second : steps.last().first;
    QCOMPARE(temporary, dir.filePath(temporaryName(u"a.txt", calls == 3 && error == 0 ? 1 : 0)));
    if (calls == 3 && error != 0)
        QCOMPARE(steps.last(), std::pair(temporary, from)); // moved back, or tried to
    const QString temporaryName = QFileInfo(temporary).fileName();
    const bool stranded = after.first().startsWith(u"<temporary>"_s);
    // Only where the entry is left under the temporary name does the user
    // learn that name.
    if (error != 0)
        QCOMPARE(result->text,
                 Failure::ofNative(error).text +
                     (stranded ? u" (liegt jetzt unter "_s + temporaryName + u')' : QString()));
    QCOMPARE(FileTree::list(dir.path()).replaceInStrings(temporaryName, u"<temporary>"_s), after);
}

// On a file system that tells case apart, two spellings can still be one
// entry: two hard links. The temporary step must then leave both in place.
void TestRenameEntry::hardLinkedSpellingsStayApart()
{
    QTemporaryDir dir;
    QVERIFY(FileTree::make(dir.path(), {u"a.txt"_s}));
    const QString from = dir.filePath(u"a.txt"_s), to = dir.filePath(u"A.TXT"_s);
    QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    QCOMPARE(EntryRenamer().rename(from, to)->error.number, EEXIST);
    QCOMPARE(FileTree::list(dir.path()), (QStringList{u"A.TXT=a.txt"_s, u"a.txt=a.txt"_s}));
}

QTEST_GUILESS_MAIN(TestRenameEntry)
#include "tst_renameentry.moc"

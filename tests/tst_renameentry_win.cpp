// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetree.h"
#include "heldfile_win.h"
#include "neverreplace.h"
#include "rename/batchrename.h"
#include "rename/renameentry.h"
#include "rename/renameplan.h"
#include "testsupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <qt_windows.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Where a row runs: Windows' own drive, or a folder of the Linux side that
// Wine shows as Z:, or the same drive reached as a share.
enum class Place { DriveC, LinuxSide, Share };

// Any failure, where the code differs between Windows versions.
constexpr int AnyFailure = -1;

// The codes Windows gives in the cases every platform shares.
constexpr NeverReplace::Errors windowsErrors = {.exists = int(ERROR_ALREADY_EXISTS),
                                                .missing = int(ERROR_FILE_NOT_FOUND),
                                                .noFolder = int(ERROR_PATH_NOT_FOUND),
                                                .intoItself = AnyFailure,
                                                .tooLong = AnyFailure,
                                                .badName = int(ERROR_INVALID_NAME)};

} // namespace

// The rename that never replaces, with real files, in paths spelt as the
// Windows shell hands them over: drive letter, "\" separators.
class TestRenameEntryWin : public QObject {
    Q_OBJECT

private slots:
    void rename_data();
    void rename();
    void samePathIsNothingToDo();
    void folderSwappedForALink_data();
    void folderSwappedForALink();

private:
    static QString root(Place place);
};

void TestRenameEntryWin::rename_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QStringList>("entries");
    // An entry another process holds open; "<deep>": the row runs in a folder
    // nested beyond Windows' old path limit.
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("notUnderWine"); // why Wine cannot show it; none: it can

    using L = QStringList;
    const QString keepsCase =
        u"Wine answers a case-only MoveFileExW as done but keeps the old spelling"_s;
    const std::pair<const char *, Place> places[] = {{"C:", Place::DriveC},
                                                     {"Z:", Place::LinuxSide}};
    for (const auto &[name, place] : places) {
        const auto row = [&, name = name, place = place](const char *what) -> QTestData & {
            return QTest::addRow("%s %s", name, what) << place;
        };
        const QString none;
        for (const NeverReplace::Case &c :
             NeverReplace::cases(windowsErrors) + NeverReplace::refusedNames(windowsErrors))
            row(c.name) << c.entries << none << c.from << c.to << c.error << c.after << QString();
        row("case only") << L{u"a.txt"_s} << none << u"a.txt"_s << u"A.TXT"_s << 0
                         << L{u"A.TXT=a.txt"_s} << keepsCase;
        row("case only, directory") << L{u"d/"_s, u"d/f"_s} << none << u"d"_s << u"D"_s << 0
                                    << L{u"D/"_s, u"D/f=d/f"_s} << keepsCase;
        row("umlauts") << L{u"ä.txt"_s} << none << u"ä.txt"_s << u"Übergröße.txt"_s << 0
                       << L{u"Übergröße.txt=ä.txt"_s} << QString();
        row("onto another file in other letter case")
            << L{u"a.txt"_s, u"b.txt"_s} << none << u"a.txt"_s << u"B.TXT"_s
            << int(ERROR_ALREADY_EXISTS) << L{u"a.txt=a.txt"_s, u"b.txt=b.txt"_s} << QString();
        row("file held open by another program")
            << L{u"a.txt"_s} << u"a.txt"_s << u"a.txt"_s << u"b.txt"_s
            << int(ERROR_SHARING_VIOLATION) << L{u"a.txt=a.txt"_s} << QString();
        // In a folder nested deep enough, see rename().
        row("path beyond 260 characters") << L{u"a.txt"_s} << u"<deep>"_s << u"a.txt"_s
                                          << u"b.txt"_s << 0 << L{u"b.txt=a.txt"_s} << QString();
    }
    // A share's path, "\\server\share\…", takes the same way.
    const QString none;
    QTest::newRow("share file") << Place::Share << L{u"a.txt"_s} << none << u"a.txt"_s << u"b.txt"_s
                                << 0 << L{u"b.txt=a.txt"_s} << QString();
    QTest::newRow("share onto a file")
        << Place::Share << L{u"a"_s, u"b"_s} << none << u"a"_s << u"b"_s
        << int(ERROR_ALREADY_EXISTS) << L{u"a=a"_s, u"b=b"_s} << QString();
    QTest::newRow("share path beyond 260 characters")
        << Place::Share << L{u"a.txt"_s} << u"<deep>"_s << u"a.txt"_s << u"b.txt"_s << 0
        << L{u"b.txt=a.txt"_s} << QString();
}

// A fresh folder for the rows of a place; empty when Wine cannot offer it.
QString TestRenameEntryWin::root(Place place)
{
    switch (place) {
    case Place::DriveC:
        return QDir::tempPath();
    case Place::LinuxSide:
        return QFileInfo(u"Z:/tmp"_s).isDir() ? u"Z:/tmp"_s : QString();
    case Place::Share: {
        const QString share = u"//localhost/"_s + QDir::tempPath().replace(u':', u'$');
        return QFileInfo(share).isDir() ? share : QString();
    }
    }
    return {};
}

void TestRenameEntryWin::rename()
{
    QFETCH(Place, place);
    QFETCH(QStringList, entries);
    QFETCH(QString, held);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, error);
    QFETCH(QStringList, after);
    QFETCH(QString, notUnderWine);
    if (!notUnderWine.isEmpty() && TestSupport::underWine())
        QSKIP(qPrintable(notUnderWine));

    const QString folder = root(place);
    if (folder.isEmpty())
        QSKIP(place == Place::Share ? "Wine offers no administrative share (\\\\localhost\\C$)"
                                    : "Wine shows no Linux folder as Z:\\tmp here");
    QTemporaryDir temporary(folder + u"/row-XXXXXX"_s);
    QVERIFY(temporary.isValid());
    const bool deep = held == u"<deep>"_s;
    const QDir dir(deep ? temporary.filePath(FileTree::deepFolder()) : temporary.path());
    QVERIFY(!deep || (dir.mkpath(u"."_s) && dir.path().size() > MAX_PATH));
    QVERIFY(FileTree::make(dir.path(), entries));
    std::unique_ptr<HeldFile> holder;
    if (!held.isEmpty() && !deep) {
        holder = std::make_unique<HeldFile>(TestSupport::builtProgram(FILEHOLDER),
                                            QDir::toNativeSeparators(dir.filePath(held)));
        QVERIFY(holder->isHeld());
    }
    const std::optional<Failure> failure = EntryRenamer().rename(
        QDir::toNativeSeparators(dir.filePath(from)), QDir::toNativeSeparators(dir.filePath(to)));
    holder.reset();
    if (error == AnyFailure)
        QVERIFY(failure);
    else
        QCOMPARE(failure ? failure->error.number : 0, error);
    QCOMPARE(FileTree::list(dir.path()), after);
}

// Not even looked up: a path that names nothing is still nothing to do.
void TestRenameEntryWin::samePathIsNothingToDo()
{
    QTemporaryDir dir;
    const QString gone = QDir::toNativeSeparators(dir.filePath(u"gone"_s));
    QString newPath;
    QCOMPARE(planRename(gone, u"gone", u'\\', newPath).kind, RenamePlan::Unchanged);
    QVERIFY(!BatchRename(u'\\').renameRow(gone, u"gone"_s));
}

namespace {

// Another process that swaps a folder for a link to another folder and back,
// as fast as it can, until a file named "stop" appears beside the folder; then
// it leaves the folder in its place and says so by a file named "stopped".
// Wine cannot make a junction; there a Linux symbolic link stands in for one,
// made by a Linux process, whose end Wine does not see.
class FolderSwapper {
public:
    FolderSwapper(const QString &parent, const QString &folder, const QString &target)
        : m_parent(parent)
    {
        if (TestSupport::underWine())
            startLinux(folder, m_parent.relativeFilePath(target));
        else
            startWindows(folder, target);
        m_running = m_process.waitForStarted() &&
                    QTest::qWaitFor([&] { return m_parent.exists(u"started"_s); }, 30000);
    }
    ~FolderSwapper()
    {
        stop();
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(1000))
            m_process.kill();
    }
    FolderSwapper(const FolderSwapper &) = delete;
    FolderSwapper &operator=(const FolderSwapper &) = delete;

    bool isRunning() const { return m_running; }
    bool stop()
    {
        QFile(m_parent.filePath(u"stop"_s)).open(QIODevice::WriteOnly);
        return QTest::qWaitFor([&] { return m_parent.exists(u"stopped"_s); }, 30000);
    }

private:
    void startLinux(const QString &folder, const QString &target)
    {
        // Wine shows the Linux root as Z:.
        const QString script = u"chdir '%1' or die; open(F, '>started'); "
                               "until (-e 'stop') { rename('%2', '%2.alt') or die; "
                               "symlink('%3', '%2') or die; unlink('%2'); "
                               "rename('%2.alt', '%2') or die; } open(F, '>stopped');"_s.arg(
                                   m_parent.path().sliced(2), folder, target);
        m_process.setProgram(u"Z:/usr/bin/perl"_s);
        m_process.setArguments({u"-e"_s, script});
        m_process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
            args->applicationName = L"Z:\\usr\\bin\\perl";
        });
        m_process.start();
    }
    void startWindows(const QString &folder, const QString &target)
    {
        const QString script =
            u"cd /d \"%1\" & type nul >started & for /l %i in () do "
            "(if exist stop (type nul >stopped & exit 0) else "
            "(move \"%2\" \"%2.alt\" & mklink /j \"%2\" \"%3\" & "
            "rmdir \"%2\" & move \"%2.alt\" \"%2\")) >nul 2>&1"_s.arg(
                QDir::toNativeSeparators(m_parent.path()), QDir::toNativeSeparators(folder),
                QDir::toNativeSeparators(target));
        m_process.setProgram(u"cmd.exe"_s);
        m_process.setNativeArguments(u"/q /c \""_s + script + u'"');
        m_process.start();
    }

    QDir m_parent;
    QProcess m_process;
    bool m_running = false;
};

} // namespace

void TestRenameEntryWin::folderSwappedForALink_data()
{
    QTest::addColumn<QString>("swapped"); // the folder swapped for a link, below "liste"
    QTest::addColumn<QString>("newName"); // %1: the row

    QTest::newRow("the entries' folder") << QString() << u"neu%1"_s;
    QTest::newRow("a folder of the new name") << u"sub"_s << u"sub\\neu%1"_s;
}

// While a batch renames the files of a folder, another process swaps a folder
// the batch goes through for a link to another folder, which holds files of
// the same names, and back, over and over. Nothing in the link's target
// changes; each row's outcome is what became of its entry: renamed where its
// row says, or failed and still under its old name; a failed row says why in
// the program's own words.
void TestRenameEntryWin::folderSwappedForALink()
{
    QFETCH(QString, swapped);
    QFETCH(QString, newName);

    constexpr int count = 1000;
    // The Linux side under Wine, where a Linux process can put a link.
    QTemporaryDir dir((TestSupport::underWine() ? root(Place::LinuxSide) : QDir::tempPath()) +
                      u"/row-XXXXXX"_s);
    QVERIFY(dir.isValid());
    QStringList entries = {u"liste/"_s, u"liste/sub/"_s, u"ziel/"_s};
    for (int i = 0; i < count; ++i)
        entries << u"liste/alt%1"_s.arg(i) << u"ziel/alt%1"_s.arg(i);
    QVERIFY(FileTree::make(dir.path(), entries));
    const QString target = dir.filePath(u"ziel"_s);
    const QStringList targetBefore = FileTree::list(target);

    const bool entriesFolder = swapped.isEmpty();
    std::vector<std::optional<Failure>> outcomes(count);
    {
        FolderSwapper swapper(entriesFolder ? dir.path() : dir.filePath(u"liste"_s),
                              entriesFolder ? u"liste"_s : swapped, target);
        QVERIFY(swapper.isRunning());
        BatchRename batch(u'\\');
        const QString listed = QDir::toNativeSeparators(dir.filePath(u"liste"_s));
        for (int i = 0; i < count; ++i)
            outcomes[i] = batch.renameRow(listed + u"\\alt%1"_s.arg(i), newName.arg(i));
        QVERIFY(swapper.stop());
    }

    const QStringList targetAfter = FileTree::list(target);
    const QStringList listedAfter = FileTree::list(dir.filePath(u"liste"_s));
    const QString prefix = entriesFolder ? QString() : swapped + u'/';
    // A row that went outside renamed a file of the target, or put its entry there.
    std::vector<bool> renamed(count), stayed(count), outside(count);
    for (int i = 0; i < count; ++i) {
        const QString made = u"liste/alt%1"_s.arg(i), madeThere = u"ziel/alt%1"_s.arg(i);
        const QString newEntry = u"neu%1="_s.arg(i);
        renamed[i] = listedAfter.contains(prefix + newEntry + made);
        stayed[i] = listedAfter.contains(u"alt%1="_s.arg(i) + made);
        outside[i] = (!renamed[i] && !stayed[i]) ||
                     !targetAfter.contains(madeThere.sliced(5) + u'=' + madeThere);
    }
    const qsizetype escaped = std::count(outside.cbegin(), outside.cend(), true);
    // A row whose entry stayed in its folder, but whose outcome says otherwise.
    qsizetype misreported = 0;
    for (int i = 0; i < count; ++i)
        misreported += !outside[i] && renamed[i] != !outcomes[i];
    if ((escaped > 0 || misreported > 0) && TestSupport::underWine())
        QSKIP(qPrintable(u"Wine opens a link's target even when asked for the link itself, finds "
                         "names by the folder's path rather than by its handle, and reports a "
                         "move as failed when the new path is gone afterwards: of %1 rows, %2 "
                         "went outside their folder and %3 were reported wrongly"_s.arg(count)
                             .arg(escaped)
                             .arg(misreported)));
    QCOMPARE(targetAfter, targetBefore);
    QCOMPARE(escaped, 0);
    for (int i = 0; i < count; ++i) {
        const QString row = u"row %1: %2"_s.arg(i).arg(outcomes[i] ? outcomes[i]->text : u"done"_s);
        QVERIFY2(renamed[i] != stayed[i], qPrintable(row));
        QVERIFY2(renamed[i] == !outcomes[i], qPrintable(row));
    }
}

QTEST_GUILESS_MAIN(TestRenameEntryWin)
#include "tst_renameentry_win.moc"

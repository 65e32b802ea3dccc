// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetree.h"
#include "mainwindowfixture.h"
#include "rename/filenamerules.h"
#include "rename/renameentry.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#endif

using namespace Qt::StringLiterals;

namespace {

// The system's own words for a taken name: MoveFileExW says it otherwise.
QString takenReason()
{
#ifdef Q_OS_WIN
    return Failure::ofNative(ERROR_ALREADY_EXISTS).text;
#else
    return Failure::ofNative(EEXIST).text;
#endif
}

} // namespace

// "Umbenennen" through the real window: files dropped, a mask typed, the
// click, the message about failed rows and the state the window is left in.
class TestRenameCommand : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void renames_data();
    void renames();
    void reportsFailedRows();
    void staysInItsFolder_data();
    void staysInItsFolder();
    void refusesNamesTheFolderRefuses_data();
    void refusesNamesTheFolderRefuses();
    void emptyListStillEmptiesMask();
    void lateRowsFollowTheMask_data();
    void lateRowsFollowTheMask();
    void failedRowsAreLeftToTryAgain();
    void shiftedSeriesReachesEveryName_data();
    void shiftedSeriesReachesEveryName();
    void stuckChainMovesNothing();
    void takesTheLastBatchBack_data();
    void takesTheLastBatchBack();
    void takingBackForcesNothing_data();
    void takingBackForcesNothing();
    void clearingEndsTakingBack();

private:
    void dropAndType(const QString &mask);
    void typeMask(const QString &mask);
    void verifyLeft(const QStringList &paths = {}, const QStringList &reasons = {});

    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
    std::optional<QTemporaryDir> m_dir;
    QStringList m_paths; // a.txt, b.txt and c.txt in m_dir
};

void TestRenameCommand::init()
{
    m_dir.emplace();
    const QStringList names = {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s};
    QVERIFY(FileTree::make(m_dir->path(), names));
    m_paths.clear();
    for (const QString &name : names)
        m_paths.append(m_dir->filePath(name));
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(m_app->show());
    m_app->maskEdit()->setText(u"??*"_s);
    m_app->extensionEdit()->setText(u"txt"_s);
}

void TestRenameCommand::cleanup()
{
    m_app.reset();
    m_dir.reset();
}

// Whatever happened: the lists hold the rows that failed and nothing else,
// each marked with the reason the disk gave; the mask box is empty, the
// extension box keeps its text.
void TestRenameCommand::verifyLeft(const QStringList &paths, const QStringList &reasons)
{
    QCOMPARE(m_app->listedPaths(), TestSupport::nativePaths(paths));
    for (int row = 0; row < reasons.size(); ++row) {
        const QModelIndex name = m_app->model()->index(row, FileListModel::NewNameColumn);
        QCOMPARE(name.data(Qt::ToolTipRole).toString(), reasons[row]);
        QVERIFY(!name.data(Qt::DecorationRole).value<QIcon>().isNull());
    }
    QCOMPARE(m_app->maskEdit()->text(), QString());
    QCOMPARE(m_app->extensionEdit()->text(), u"txt"_s);
}

void TestRenameCommand::dropAndType(const QString &mask)
{
    QVERIFY(m_app->drop(m_paths));
    if (!mask.isEmpty())
        typeMask(mask);
}

void TestRenameCommand::typeMask(const QString &mask)
{
    m_app->maskEdit()->clear();
    QTest::keyClicks(m_app->maskEdit(), mask);
}

void TestRenameCommand::renames_data()
{
    QTest::addColumn<QString>("mask"); // none: the plain names the drop put there
    QTest::addColumn<QStringList>("after");

    QTest::newRow("as dropped") << QString()
                                << QStringList{u"a.txt=a.txt"_s, u"b.txt=b.txt"_s,
                                               u"c.txt=c.txt"_s};
    QTest::newRow("from a mask") << u"Bild/a#1/e"_s
                                 << QStringList{u"Bild0.txt=a.txt"_s, u"Bild1.txt=b.txt"_s,
                                                u"Bild2.txt=c.txt"_s};
}

void TestRenameCommand::renames()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, after);

    dropAndType(mask);
    m_app->click(Control::RenameButton);
    QCOMPARE(FileTree::list(m_dir->path()), after);
    QVERIFY(m_app->prompt().asked.isEmpty());
    verifyLeft();
}

// A mask without a counter gives every row the same name: the first row
// takes it, the others fail, and the box names them with the system's reason.
// The renamed row leaves the list in one change of it; the failed ones stay.
void TestRenameCommand::reportsFailedRows()
{
    dropAndType(u"x"_s);
    QSignalSpy reset(m_app->model(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(m_app->model(), &QAbstractItemModel::rowsRemoved);
    m_app->click(Control::RenameButton);
    QCOMPARE(reset.size() + removed.size(), 1);
    QCOMPARE(FileTree::list(m_dir->path()),
             (QStringList{u"b.txt=b.txt"_s, u"c.txt=c.txt"_s, u"x.txt=a.txt"_s}));
    QCOMPARE(m_app->prompt().asked.size(), 1);
    const auto &asked = m_app->prompt().asked.first();
    const QString reason = takenReason();
    QCOMPARE(asked.text, u"2 von 3 Einträgen konnten nicht umbenannt werden:\n"_s +
                             u"b.txt → x.txt: "_s + reason + u"\nc.txt → x.txt: "_s + reason);
    QCOMPARE(asked.kind, MessageKind::Error);
    verifyLeft({m_paths[1], m_paths[2]}, {reason, reason});
}

void TestRenameCommand::staysInItsFolder_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("after"); // in the folder "innen"
    QTest::addColumn<QString>("reported");  // the failure line; none when renamed

    const QStringList untouched = {u"d.txt=innen/d.txt"_s, u"lnk->../aussen"_s, u"unter/"_s};
    // A "/" in the mask drops the character after it; "/_" writes the "/".
    QTest::newRow("out of the folder")
        << u"../_*"_s << untouched
        << u"d.txt → ../d.txt: Der neue Name führt aus dem Ordner hinaus."_s;
    QTest::newRow("down and out again")
        << u"unter/_../_*"_s << untouched
        << u"d.txt → unter/../d.txt: Der neue Name führt aus dem Ordner hinaus."_s;
    QTest::newRow("empty part") << u"unter/_/_*"_s << untouched
                                << u"d.txt → unter//d.txt: Der neue Name hat einen leeren Teil."_s;
    QTest::newRow("into a linked folder")
        << u"lnk/_*"_s << untouched
        << u"d.txt → lnk/d.txt: Der Ordner „lnk“ ist eine Verknüpfung, der Taufwerk nicht folgt."_s;
    QTest::newRow("into a folder below")
        << u"unter/_*"_s
        << QStringList{u"lnk->../aussen"_s, u"unter/"_s, u"unter/d.txt=innen/d.txt"_s} << QString();
}

// A new name leads into a folder below the entry's, never out of it: such a
// row fails with its reason and nothing of it reaches the disk. The preview
// foretold it in the same words.
void TestRenameCommand::staysInItsFolder()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, after);
    QFETCH(QString, reported);
#ifdef Q_OS_WIN
    QSKIP("On Windows the file tree makes its link as a shortcut file, and this folder needs a "
          "real symbolic link");
#endif

    // Someone else may plant a link in a shared folder.
    QVERIFY(FileTree::make(m_dir->path(), {u"innen/"_s, u"innen/d.txt"_s, u"innen/unter/"_s,
                                           u"aussen/"_s, u"innen/lnk->../aussen"_s}));
    QVERIFY(m_app->drop({m_dir->filePath(u"innen/d.txt"_s)}));
    m_app->maskEdit()->clear();
    QTest::keyClicks(m_app->maskEdit(), mask);
    QVERIFY(m_app->waitForMarks());
    const QString foretold =
        m_app->model()->index(0, FileListModel::NewNameColumn).data(Qt::ToolTipRole).toString();
    QCOMPARE(foretold, reported.section(u": "_s, 1));
    m_app->click(Control::RenameButton);
    QCOMPARE(FileTree::list(m_dir->filePath(u"innen"_s)), after);
    const auto &asked = m_app->prompt().asked;
    if (reported.isEmpty()) {
        QVERIFY(asked.isEmpty());
    } else {
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text,
                 u"1 von 1 Eintrag konnte nicht umbenannt werden:\n"_s + reported);
    }
    // Nothing beside "innen": the three files, "innen" and an empty "aussen".
    QCOMPARE(FileTree::list(m_dir->path()).size(), 5 + after.size());
    if (reported.isEmpty())
        verifyLeft();
    else
        verifyLeft({m_dir->filePath(u"innen/d.txt"_s)}, {reported.section(u": "_s, 1)});
}

void TestRenameCommand::refusesNamesTheFolderRefuses_data()
{
    QTest::addColumn<QString>("mask"); // the extension box keeps "txt"
    QTest::addColumn<QString>("reported");

    QTest::newRow("device name")
        << u"CON"_s << u"a.txt → CON.txt: „CON“ ist unter Windows ein reservierter Name."_s;
    QTest::newRow("device name in any case")
        << u"lpt9"_s << u"a.txt → lpt9.txt: „lpt9“ ist unter Windows ein reservierter Name."_s;
    QTest::newRow("forbidden character")
        << u"a:b"_s << u"a.txt → a:b.txt: Das Zeichen „:“ ist in Dateinamen nicht erlaubt."_s;
    QTest::newRow("trailing dot on a folder part")
        << u"unter./_*"_s
        << u"a.txt → unter./a.txt: Ein Name darf nicht auf einen Punkt oder ein Leerzeichen enden."_s;
    QTest::newRow("trailing blank on a folder part")
        << u"unter /_*"_s
        << u"a.txt → unter /a.txt: Ein Name darf nicht auf einen Punkt oder ein Leerzeichen enden."_s;
    const QString longName(252, u'x');
    QTest::newRow("256 units") << longName
                               << u"a.txt → "_s + longName +
                                      u".txt: Der Name ist zu lang für das Dateisystem."_s;
}

// A name the folder's file system would refuse is marked in the preview with
// its reason and fails "Umbenennen" in the same words, before the disk is
// asked: nothing on it changes.
void TestRenameCommand::refusesNamesTheFolderRefuses()
{
    QFETCH(QString, mask);
    QFETCH(QString, reported);

    if (nameRulesFor(m_dir->path()) != NameRules::Windows)
        QSKIP("This folder's file system takes these names.");
    // Folders whose names differ only by the trailing dot or blank that
    // Windows would strip from the new name.
    QVERIFY(FileTree::make(m_dir->path(), {u"unter/"_s}));
    QVERIFY(m_app->drop({m_paths.first()}));
    m_app->maskEdit()->clear();
    QTest::keyClicks(m_app->maskEdit(), mask);
    QVERIFY(m_app->waitForMarks());
    const QModelIndex row = m_app->model()->index(0, FileListModel::NewNameColumn);
    QCOMPARE(row.data(Qt::ToolTipRole).toString(), reported.section(u": "_s, 1));
    m_app->click(Control::RenameButton);
    const auto &asked = m_app->prompt().asked;
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, u"1 von 1 Eintrag konnte nicht umbenannt werden:\n"_s + reported);
    QCOMPARE(FileTree::list(m_dir->path()),
             (QStringList{u"a.txt=a.txt"_s, u"b.txt=b.txt"_s, u"c.txt=c.txt"_s, u"unter/"_s}));
    verifyLeft({m_paths.first()}, {reported.section(u": "_s, 1)});
}

void TestRenameCommand::emptyListStillEmptiesMask()
{
    m_app->click(Control::RenameButton);
    QVERIFY(m_app->prompt().asked.isEmpty());
    verifyLeft();
}

void TestRenameCommand::lateRowsFollowTheMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("preview"); // after b.txt came
    QTest::addColumn<QStringList>("after");

    QTest::newRow("name kept") << u"Neu_*"_s
                               << QStringList{u"Neu_a.txt"_s, u"Neu_b.txt"_s, u"Neu_c.txt"_s}
                               << QStringList{u"Neu_a.txt=a.txt"_s, u"Neu_b.txt=b.txt"_s,
                                              u"Neu_c.txt=c.txt"_s};
    QTest::newRow("counted in list order")
        << u"Neu_/a#1/e"_s << QStringList{u"Neu_0.txt"_s, u"Neu_1.txt"_s, u"Neu_2.txt"_s}
        << QStringList{u"Neu_0.txt=a.txt"_s, u"Neu_1.txt=b.txt"_s, u"Neu_2.txt=c.txt"_s};
}

// A file that arrives after the mask was typed, here sorted in between the
// others, is named by the mask like them, every counter following the list's
// new order, and "Umbenennen" renames it with the rest.
void TestRenameCommand::lateRowsFollowTheMask()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, preview);
    QFETCH(QStringList, after);

    QVERIFY(m_app->drop({m_paths[0], m_paths[2]}));
    typeMask(mask);
    QVERIFY(m_app->drop({m_paths[1]}));
    QCOMPARE(m_app->previewRows(), preview);
    m_app->click(Control::RenameButton);
    QCOMPARE(FileTree::list(m_dir->path()), after);
    QVERIFY(m_app->prompt().asked.isEmpty());
    verifyLeft();
}

// The rows left after a failure are named afresh by the next mask, counted
// among themselves, and renamed by the next click.
void TestRenameCommand::failedRowsAreLeftToTryAgain()
{
    dropAndType(u"x"_s);
    m_app->click(Control::RenameButton);
    QCOMPARE(m_app->model()->size(), 2);
    typeMask(u"y/a#1/e"_s);
    QCOMPARE(m_app->previewRows(), (QStringList{u"y0.txt"_s, u"y1.txt"_s}));
    QVERIFY(m_app->waitForMarks());
    QCOMPARE(m_app->model()->nextFailingRow(-1), -1);
    m_app->click(Control::RenameButton);
    QCOMPARE(FileTree::list(m_dir->path()),
             (QStringList{u"x.txt=a.txt"_s, u"y0.txt=b.txt"_s, u"y1.txt=c.txt"_s}));
    QCOMPARE(m_app->prompt().asked.size(), 1); // the first click's
    verifyLeft();
}

namespace {

// The five photos of a series in their own folder, the last number first.
QStringList makeSeries(const QString &folder, const QStringList &numbers)
{
    QStringList paths;
    for (const QString &number : numbers) {
        if (!FileTree::make(folder, {u"f"_s + number + u".txt"_s}))
            return {};
        paths.append(QDir(folder).filePath(u"f"_s + number + u".txt"_s));
    }
    return paths;
}

// The reason the row's mark gives, empty where it is not marked.
QString markOf(TestSupport::MainWindowFixture &app, int row)
{
    return app.model()->index(row, FileListModel::NewNameColumn).data(Qt::ToolTipRole).toString();
}

} // namespace

void TestRenameCommand::shiftedSeriesReachesEveryName_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("up by one") << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}
                               << u"f/a+2/e"_s
                               << QStringList{u"f2.txt=f1.txt"_s, u"f3.txt=f2.txt"_s,
                                              u"f4.txt=f3.txt"_s, u"f5.txt=f4.txt"_s,
                                              u"f6.txt=f5.txt"_s};
    QTest::newRow("down by one") << QStringList{u"2"_s, u"3"_s, u"4"_s} << u"f/a+1/e"_s
                                 << QStringList{u"f1.txt=f2.txt"_s, u"f2.txt=f3.txt"_s,
                                                u"f3.txt=f4.txt"_s};
}

// A series moved by one: every new name but one is the name of another listed
// file, which the batch frees first. No row is marked, none fails, and every
// file ends under the name the preview showed.
void TestRenameCommand::shiftedSeriesReachesEveryName()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, mask);
    QFETCH(QStringList, after);

    const QString folder = m_dir->filePath(u"serie"_s);
    QVERIFY(QDir().mkpath(folder));
    const QStringList paths = makeSeries(folder, numbers);
    QVERIFY(!paths.isEmpty());
    QVERIFY(m_app->drop(paths));
    typeMask(mask);
    QVERIFY(m_app->waitForMarks());
    for (int row = 0; row < paths.size(); ++row)
        QCOMPARE(markOf(*m_app, row), QString());
    m_app->click(Control::RenameButton);
    QCOMPARE(FileTree::list(folder), after);
    QVERIFY(m_app->prompt().asked.isEmpty());
    verifyLeft();
}

// The head of the chain cannot move: its new name is held by a file that is
// not listed. Every row of the chain is marked, each naming the row it waits
// for, and "Umbenennen" moves none of them.
void TestRenameCommand::stuckChainMovesNothing()
{
    const QString folder = m_dir->filePath(u"serie"_s);
    QVERIFY(QDir().mkpath(folder));
    const QStringList paths = makeSeries(folder, {u"1"_s, u"2"_s, u"3"_s});
    QVERIFY(!paths.isEmpty());
    QVERIFY(FileTree::make(folder, {u"f4.txt"_s}));
    const QStringList before = FileTree::list(folder);
    QVERIFY(m_app->drop(paths));
    typeMask(u"f/a+2/e"_s);
    QVERIFY(m_app->waitForMarks());
    QCOMPARE(markOf(*m_app, 0), u"Die Zeile 2 behält diesen Namen."_s);
    QCOMPARE(markOf(*m_app, 1), u"Die Zeile 3 behält diesen Namen."_s);
    QCOMPARE(markOf(*m_app, 2), reasonText(Reason::Exists));
    m_app->click(Control::RenameButton);
    QCOMPARE(FileTree::list(folder), before);
    QCOMPARE(m_app->prompt().asked.size(), 1);
    QCOMPARE(m_app->prompt().asked.first().text,
             u"3 von 3 Einträgen konnten nicht umbenannt werden:\n"_s +
                 u"f1.txt → f2.txt: Wartet auf Zeile 2, die nicht umbenannt wurde.\n"_s +
                 u"f2.txt → f3.txt: Wartet auf Zeile 3, die nicht umbenannt wurde.\n"_s +
                 u"f3.txt → f4.txt: "_s + takenReason());
    verifyLeft(paths, {u"Wartet auf Zeile 2, die nicht umbenannt wurde."_s,
                       u"Wartet auf Zeile 3, die nicht umbenannt wurde."_s, takenReason()});
}

namespace {

enum class TakeBack { Keys, Menu };

const QString takeBackEntry = u"Letzte Umbenennung zurücknehmen"_s;

// Ctrl+Z in the file list, or the entry of the preview's menu.
void takeBack(TestSupport::MainWindowFixture &app, TakeBack how)
{
    if (how == TakeBack::Keys) {
        app.fileList()->setFocus();
        QTest::keyClick(app.fileList(), Qt::Key_Z, Qt::ControlModifier);
        return;
    }
    QMenu *menu = TestSupport::MainWindowFixture::openMenu(app.previewList());
    QVERIFY(menu);
    QAction *entry = TestSupport::MainWindowFixture::menuEntry(menu, takeBackEntry);
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());
    TestSupport::MainWindowFixture::choose(menu, entry);
}

} // namespace

void TestRenameCommand::takesTheLastBatchBack_data()
{
    QTest::addColumn<TakeBack>("how");
    QTest::newRow("Ctrl+Z") << TakeBack::Keys;
    QTest::newRow("menu") << TakeBack::Menu;
}

// The series shifted up goes back down through the same plan: every file has
// its old name again, is listed again under it, and the mask box holds the
// batch's mask, so the preview shows the names the batch gave.
void TestRenameCommand::takesTheLastBatchBack()
{
    QFETCH(TakeBack, how);

    const QString folder = m_dir->filePath(u"serie"_s);
    QVERIFY(QDir().mkpath(folder));
    const QStringList paths = makeSeries(folder, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    QVERIFY(!paths.isEmpty());
    const QStringList before = FileTree::list(folder);
    QVERIFY(m_app->drop(paths));
    typeMask(u"f/a+2/e"_s);
    QVERIFY(m_app->waitForMarks());
    m_app->click(Control::RenameButton);
    QCOMPARE(FileTree::list(folder),
             (QStringList{u"f2.txt=f1.txt"_s, u"f3.txt=f2.txt"_s, u"f4.txt=f3.txt"_s,
                          u"f5.txt=f4.txt"_s, u"f6.txt=f5.txt"_s}));
    QVERIFY(m_app->prompt().asked.isEmpty());
    verifyLeft();

    takeBack(*m_app, how);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(FileTree::list(folder), before);
    QVERIFY(m_app->prompt().asked.isEmpty());
    QCOMPARE(m_app->listedPaths(), TestSupport::nativePaths(paths));
    QCOMPARE(m_app->maskEdit()->text(), u"f/a+2/e"_s);
    QCOMPARE(m_app->previewRows(),
             (QStringList{u"f2.txt"_s, u"f3.txt"_s, u"f4.txt"_s, u"f5.txt"_s, u"f6.txt"_s}));

    // The batch went back; another Ctrl+Z has nothing left to take back.
    takeBack(*m_app, TakeBack::Keys);
    QCOMPARE(FileTree::list(folder), before);
    QCOMPARE(m_app->model()->size(), paths.size());
}

void TestRenameCommand::takingBackForcesNothing_data()
{
    QTest::addColumn<QString>("since"); // what happens to the file x1.txt, once b.txt
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("reason"); // of x1.txt → b.txt

    // The system's own numbers: MoveFileExW says them otherwise.
#ifdef Q_OS_WIN
    const QString gone = Failure::ofNative(ERROR_FILE_NOT_FOUND).text;
#else
    const QString gone = Failure::ofNative(ENOENT).text;
#endif
    const QString taken = takenReason();

    QTest::newRow("renamed since")
        << u"renamed"_s << QStringList{u"a.txt=a.txt"_s, u"c.txt=c.txt"_s, u"y.txt=b.txt"_s}
        << gone;
    QTest::newRow("deleted since")
        << u"deleted"_s << QStringList{u"a.txt=a.txt"_s, u"c.txt=c.txt"_s} << gone;
    QTest::newRow("old name taken since")
        << u"taken"_s
        << QStringList{u"a.txt=a.txt"_s, u"b.txt=b.txt"_s, u"c.txt=c.txt"_s, u"x1.txt=b.txt"_s}
        << taken;
}

// An entry that is not where the batch put it, or whose old name another
// entry has taken since, is reported and left as it is; the others go back.
void TestRenameCommand::takingBackForcesNothing()
{
    QFETCH(QString, since);
    QFETCH(QStringList, after);
    QFETCH(QString, reason);

    dropAndType(u"x/a#1/e"_s);
    m_app->click(Control::RenameButton);
    QCOMPARE(FileTree::list(m_dir->path()),
             (QStringList{u"x0.txt=a.txt"_s, u"x1.txt=b.txt"_s, u"x2.txt=c.txt"_s}));
    const QString moved = m_dir->filePath(u"x1.txt"_s);
    if (since == u"renamed")
        QVERIFY(QFile::rename(moved, m_dir->filePath(u"y.txt"_s)));
    else if (since == u"deleted")
        QVERIFY(QFile::remove(moved));
    else
        QVERIFY(FileTree::make(m_dir->path(), {u"b.txt"_s}));

    takeBack(*m_app, TakeBack::Keys);
    QCOMPARE(FileTree::list(m_dir->path()), after);
    QCOMPARE(m_app->prompt().asked.size(), 1);
    QCOMPARE(m_app->prompt().asked.first().kind, MessageKind::Error);
    QCOMPARE(m_app->prompt().asked.first().text,
             u"1 von 3 Einträgen konnte nicht umbenannt werden:\nx1.txt → b.txt: "_s + reason);
    QCOMPARE(m_app->listedPaths(), TestSupport::nativePaths({m_paths[0], m_paths[2]}));
    QCOMPARE(m_app->maskEdit()->text(), u"x/a#1/e"_s);
}

// "Felder löschen" forgets the batch: Ctrl+Z moves nothing, and the menu's
// entry is disabled.
void TestRenameCommand::clearingEndsTakingBack()
{
    dropAndType(u"x/a#1/e"_s);
    m_app->click(Control::RenameButton);
    const QStringList renamed = FileTree::list(m_dir->path());
    m_app->click(Control::ClearButton);
    m_app->fileList()->setFocus();
    QTest::keyClick(m_app->fileList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FileTree::list(m_dir->path()), renamed);
    QCOMPARE(m_app->model()->size(), 0);
    QVERIFY(m_app->prompt().asked.isEmpty());
    QMenu *menu = TestSupport::MainWindowFixture::openMenu(m_app->fileList());
    QVERIFY(menu);
    const QAction *entry = TestSupport::MainWindowFixture::menuEntry(menu, takeBackEntry);
    QVERIFY(entry);
    QVERIFY(!entry->isEnabled());
    menu->close();
}

QTEST_MAIN(TestRenameCommand)
#include "tst_renamecommand.moc"

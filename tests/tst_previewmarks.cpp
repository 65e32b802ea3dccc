// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/previewmarks.h"
#include "mainwindowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QProcess>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#ifdef Q_OS_LINUX
#include "fusemount.h"
#include "kernelrefusal.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Notes where the style puts each painted row's text.
class TextPlaces : public QProxyStyle {
public:
    mutable QHash<int, QRect> textRects; // by row

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
            item && element == CE_ItemViewItem)
            textRects[item->index.row()] = subElementRect(SE_ItemViewItemText, item, widget);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

#ifdef Q_OS_LINUX
// Whether the window's thread waits for a FUSE daemon's answer.
bool windowWaitsForFuse()
{
    QFile channel(u"/proc/self/task/%1/wchan"_s.arg(::getpid()));
    return channel.open(QIODevice::ReadOnly) && channel.readAll() == "request_wait_answer";
}

// Looks out, for as long as this lives, for the window's thread waiting for
// a stopped daemon, and lets the daemon go on once it does: a window that
// would wait for ever comes back, and the test can tell that it waited.
class DaemonWatch {
public:
    explicit DaemonWatch(qint64 daemon)
        : m_thread([this, daemon] {
              while (!m_over) {
                  if (windowWaitsForFuse()) {
                      m_windowWaited = true;
                      ::kill(pid_t(daemon), SIGCONT);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~DaemonWatch()
    {
        m_over = true;
        m_thread.join();
    }
    DaemonWatch(const DaemonWatch &) = delete;
    DaemonWatch &operator=(const DaemonWatch &) = delete;

    bool windowWaited() const { return m_windowWaited; }

private:
    std::atomic<bool> m_over = false;
    std::atomic<bool> m_windowWaited = false;
    std::thread m_thread;
};
#endif

} // namespace

// The marks of the real window: every row "Umbenennen" will fail is marked in
// the preview with its reason, F8 finds them, and no mark ever lands on rows
// it was not foretold for.
class TestPreviewMarks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failingRowsAreMarked();
    void namesStartAtOneEdge();
    void oldMarksStayUntilTheNewCheckEnds();
    void marksFollowTheDisk_data();
    void marksFollowTheDisk();
    void keyThatChangesNothingChecksAgain_data();
    void keyThatChangesNothingChecksAgain();
    void marksFollowABusyFolder();
    void activationChecksBeyondTheWatch();
    void activationChecksAFolderWithoutAWatch_data();
    void activationChecksAFolderWithoutAWatch();
    void watchedFoldersFollowTheRows_data();
    void watchedFoldersFollowTheRows();
    void linkedFolderIsMarked_data();
    void linkedFolderIsMarked();
    void dropIsChecked();
    void f8WalksTheMarkedRows();
    void f8WithoutMarksDoesNothing();
    void newerKeyReleaseWins();
    void dropDuringACheck();
    void resetDuringACheck();
    void renameAsksNothingOfAHungFolder();

private:
    QLineEdit *maskBox() const { return m_app->maskEdit(); }
    PreviewMarks *marks() const { return m_app->window()->findChild<PreviewMarks *>(); }
    QString file(const QString &name) const { return m_dir->filePath(name); }
    void makeFiles(const QStringList &names);
    void drop(const QStringList &names);
    void typeMask(const QString &mask);
    void waitForMarks();
    QList<int> markedRows() const;
    QVariant preview(int row, int role) const;
    int selectedRow() const;
    void activateAgain();

    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
    QTemporaryDir *m_dir = nullptr;
    QList<QList<int>> m_shown; // the marked rows at each change of the preview
};

void TestPreviewMarks::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(m_app->show());
    m_shown.clear();
    connect(m_app->model(), &QAbstractItemModel::dataChanged, this,
            [this] { m_shown.append(markedRows()); });
}

void TestPreviewMarks::cleanup()
{
    m_app.reset();
    delete m_dir;
    m_dir = nullptr;
}

void TestPreviewMarks::makeFiles(const QStringList &names)
{
    for (const QString &name : names) {
        QFile made(file(name));
        QVERIFY(made.open(QIODevice::NewOnly));
    }
}

void TestPreviewMarks::drop(const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths.append(file(name));
    QVERIFY(m_app->drop(paths));
}

void TestPreviewMarks::typeMask(const QString &mask)
{
    maskBox()->clear();
    QTest::keyClicks(maskBox(), mask);
}

// Until the latest check has shown its marks.
void TestPreviewMarks::waitForMarks()
{
    QVERIFY(m_app->waitForMarks());
}

QVariant TestPreviewMarks::preview(int row, int role) const
{
    const QListView *view = m_app->previewList();
    return view->model()->index(row, view->modelColumn()).data(role);
}

QList<int> TestPreviewMarks::markedRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_app->previewList()->model()->rowCount(); ++row) {
        if (!preview(row, Qt::DecorationRole).value<QIcon>().isNull())
            rows.append(row);
    }
    return rows;
}

int TestPreviewMarks::selectedRow() const
{
    const QModelIndexList selected = m_app->fileList()->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// A name taken on disk, a name an earlier row takes, an entry gone since the
// drop: each marked with its reason; the rows that will be renamed or keep
// their name are not, and every row reads as before.
void TestPreviewMarks::failingRowsAreMarked()
{
    makeFiles({u"a.txt"_s, u"bb.txt"_s, u"b.txt"_s, u"cc.txt"_s, u"cd.txt"_s, u"ee.txt"_s});
    drop({u"a.txt"_s, u"bb.txt"_s, u"cc.txt"_s, u"cd.txt"_s, u"ee.txt"_s});
    QVERIFY(QFile::remove(file(u"ee.txt"_s)));
    typeMask(u"?"_s);
    waitForMarks();

    const QStringList names = {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"c.txt"_s, u"e.txt"_s};
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(preview(row, Qt::DisplayRole).toString(), names[row]);
        QCOMPARE(preview(row, Qt::AccessibleTextRole).toString(), names[row]);
    }
    QCOMPARE(markedRows(), (QList<int>{1, 3, 4}));
    const QStringList reasons = {QString(), u"Ein Eintrag mit diesem Namen ist schon vorhanden."_s,
                                 QString(), u"Die Zeile 3 vergibt diesen Namen schon."_s,
                                 u"Den Eintrag gibt es nicht mehr."_s};
    for (int row = 0; row < reasons.size(); ++row) {
        QCOMPARE(preview(row, Qt::ToolTipRole).toString(), reasons[row]);
        QCOMPARE(preview(row, Qt::AccessibleDescriptionRole).toString(), reasons[row]);
        QCOMPARE(preview(row, Qt::BackgroundRole).isValid(), !reasons[row].isEmpty());
    }
    // A marked row is one line high, like every other.
    const QListView *view = m_app->previewList();
    QCOMPARE(view->visualRect(view->model()->index(1, 1)).height(),
             view->visualRect(view->model()->index(0, 1)).height());
    // The marks only foretell: nothing on disk changed.
    QVERIFY(QFile::exists(file(u"bb.txt"_s)));
    QVERIFY(!QFile::exists(file(u"c.txt"_s)));
}

// The mark's icon does not push its row's name to the right: the names of
// marked and unmarked rows start at the same x.
void TestPreviewMarks::namesStartAtOneEdge()
{
    makeFiles({u"a.txt"_s, u"bb.txt"_s, u"b.txt"_s});
    drop({u"a.txt"_s, u"bb.txt"_s});
    typeMask(u"?"_s);
    waitForMarks();
    QCOMPARE(markedRows(), QList<int>{1});
    QListView *view = m_app->previewList();
    auto *places = new TextPlaces;
    places->setParent(view);
    view->setStyle(places);
    view->grab();
    QVERIFY(places->textRects.contains(0) && places->textRects.contains(1));
    QCOMPARE(places->textRects[0].left(), places->textRects[1].left());
    QVERIFY(places->textRects[0].left() > view->visualRect(view->model()->index(0, 1)).left());
}

// The marks of the names before stay until the check of the new names has
// ended, so F8 never walks an empty list; then the new marks take their place.
void TestPreviewMarks::oldMarksStayUntilTheNewCheckEnds()
{
    makeFiles({u"ab.txt"_s, u"ac.txt"_s});
    drop({u"ab.txt"_s, u"ac.txt"_s});
    typeMask(u"?"_s);
    waitForMarks();
    QCOMPARE(markedRows(), QList<int>{1});
    // At once, before the new check has ended.
    QTest::keyClicks(maskBox(), u"*"_s);
    QVERIFY(marks()->isChecking());
    QCOMPARE(markedRows(), QList<int>{1});
    QTest::keyClick(maskBox(), Qt::Key_F8);
    QCOMPARE(selectedRow(), 1);
    waitForMarks();
    QCOMPARE(markedRows(), QList<int>());
    QCOMPARE(preview(1, Qt::ToolTipRole), QVariant());
}

void TestPreviewMarks::marksFollowTheDisk_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("before"); // on disk besides a.txt and b.txt
    QTest::addColumn<QString>("made");       // by another program while the window waits
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QList<int>>("markedBefore");
    QTest::addColumn<QList<int>>("markedAfter");

    QTest::newRow("a name taken") << u"Neu_*"_s << QStringList() << u"Neu_a.txt"_s << QString()
                                  << QList<int>() << QList<int>{0};
    QTest::newRow("a name freed") << u"Neu_*"_s << QStringList{u"Neu_b.txt"_s} << QString()
                                  << u"Neu_b.txt"_s << QList<int>{1} << QList<int>();
    QTest::newRow("an entry gone")
        << u"Neu_*"_s << QStringList() << QString() << u"b.txt"_s << QList<int>() << QList<int>{1};
    QTest::newRow("a name taken in the folder the mask names")
        << u"unter/_Neu_*"_s << QStringList() << u"unter/Neu_b.txt"_s << QString() << QList<int>()
        << QList<int>{1};
}

// A name taken or freed by another program is marked or unmarked while the
// window waits, without a key.
void TestPreviewMarks::marksFollowTheDisk()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, before);
    QFETCH(QString, made);
    QFETCH(QString, removed);
    QFETCH(QList<int>, markedBefore);
    QFETCH(QList<int>, markedAfter);
    QVERIFY(QDir().mkpath(file(u"unter"_s)));
    makeFiles(QStringList{u"a.txt"_s, u"b.txt"_s} + before);
    drop({u"a.txt"_s, u"b.txt"_s});
    typeMask(mask);
    waitForMarks();
    QCOMPARE(markedRows(), markedBefore);

    if (!made.isEmpty())
        makeFiles({made});
    if (!removed.isEmpty())
        QVERIFY(QFile::remove(file(removed)));
    QTRY_COMPARE_WITH_TIMEOUT(markedRows(), markedAfter, 10000);
}

// A key that changes no name checks again all the same: a file may have
// been made since. No folder is watched here, so only the key can tell.
void TestPreviewMarks::keyThatChangesNothingChecksAgain_data()
{
    QTest::addColumn<bool>("inMaskBox");

    QTest::newRow("mask box") << true;
    QTest::newRow("extension box") << false;
}

void TestPreviewMarks::keyThatChangesNothingChecksAgain()
{
    QFETCH(bool, inMaskBox);
    marks()->setFolderLimit(0);
    makeFiles({u"a.txt"_s, u"b.txt"_s});
    drop({u"a.txt"_s, u"b.txt"_s});
    typeMask(u"Neu_*"_s);
    waitForMarks();
    QVERIFY(marks()->watcher().directories().isEmpty());
    makeFiles({u"Neu_b.txt"_s});
    QCoreApplication::processEvents();
    QCOMPARE(markedRows(), QList<int>());

    QTest::keyClick(inMaskBox ? maskBox() : m_app->extensionEdit(), Qt::Key_End);
    waitForMarks();
    QCOMPARE(markedRows(), QList<int>{1});
}

// A folder that never settles (a download, a camera import): a name taken
// meanwhile is marked while the changes go on, not only once they stop.
void TestPreviewMarks::marksFollowABusyFolder()
{
    makeFiles({u"a.txt"_s, u"b.txt"_s});
    drop({u"a.txt"_s, u"b.txt"_s});
    typeMask(u"Neu_*"_s);
    waitForMarks();
    QCOMPARE(markedRows(), QList<int>());

    // A new part every 50 ms for three seconds.
    int parts = 0;
    QTimer churn;
    connect(&churn, &QTimer::timeout, this, [&] {
        QFile(file(u"teil%1"_s.arg(++parts))).open(QIODevice::NewOnly);
        if (parts == 60)
            churn.stop();
    });
    churn.start(50);
    makeFiles({u"Neu_a.txt"_s});
    QTRY_COMPARE_WITH_TIMEOUT(markedRows(), QList<int>{0}, 2500);
    QVERIFY(churn.isActive());
}

// Another window takes the focus, then the program's window again.
void TestPreviewMarks::activateAgain()
{
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_app->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window()));
}

// Rows spread over more folders than are watched: the window checks again
// each time it becomes the active one.
void TestPreviewMarks::activationChecksBeyondTheWatch()
{
    marks()->setFolderLimit(0);
    makeFiles({u"a.txt"_s, u"b.txt"_s});
    drop({u"a.txt"_s, u"b.txt"_s});
    typeMask(u"Neu_*"_s);
    waitForMarks();
    makeFiles({u"Neu_a.txt"_s});

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(markedRows(), QList<int>());
    m_app->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window()));
    QTRY_COMPARE_WITH_TIMEOUT(markedRows(), QList<int>{0}, 10000);
}

namespace {

// Set in the process a row of its own runs in, where the kernel refuses
// every watch.
constexpr char noWatchesLeft[] = "TAUFWERK_TEST_NO_WATCHES_LEFT";

// The running row once more, alone in a child process that sets noWatchesLeft:
// the kernel's refusal cannot be lifted once made. Its whole output, and
// whether it passed.
std::pair<QByteArray, bool> runAlone()
{
    QProcess alone;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(noWatchesLeft), u"1"_s);
    alone.setProcessEnvironment(environment);
    alone.setProcessChannelMode(QProcess::MergedChannels);
    alone.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(QTest::currentTestFunction()) + u':' +
                 QString::fromUtf8(QTest::currentDataTag())});
    const bool ended = alone.waitForFinished(60000);
    return {alone.readAll(),
            ended && alone.exitStatus() == QProcess::NormalExit && alone.exitCode() == 0};
}

} // namespace

// A folder the system would not watch (all the user's watches taken, or a
// name Qt's watcher cannot spell) is checked when the window is activated,
// as rows beyond the watch are, and nothing is said of it on standard error.
void TestPreviewMarks::activationChecksAFolderWithoutAWatch_data()
{
    QTest::addColumn<QByteArray>("folder"); // of the files, in the temporary one
    QTest::addColumn<bool>("watchesLeft");

    QTest::newRow("a name that is no UTF-8") << QByteArray("Gr\xfc\xdf"
                                                           "e")
                                             << true;
    QTest::newRow("no watch left") << QByteArray("Fotos") << false;
}

void TestPreviewMarks::activationChecksAFolderWithoutAWatch()
{
    QFETCH(QByteArray, folder);
    QFETCH(bool, watchesLeft);
#ifndef Q_OS_LINUX
    QSKIP("Linux's own watches and names in bytes");
#else
    if (!watchesLeft && !qEnvironmentVariableIsSet(noWatchesLeft)) {
        const auto [output, passed] = runAlone();
        if (output.contains("SKIP   :"))
            QSKIP("The kernel offers no seccomp filter here");
        QVERIFY2(passed, output.constData());
        QVERIFY2(!output.contains("inotify_add_watch"), output.constData());
        return;
    }
    if (!watchesLeft && !refuseWatchesInThisThread())
        QSKIP("The kernel offers no seccomp filter here");

    const QByteArray path = QFile::encodeName(m_dir->path()) + '/' + folder;
    const QByteArrayList names{"a.txt", "b.txt", "Neu_a.txt"};
    // QTemporaryDir cannot remove a name that is no UTF-8.
    const auto removeFolder = qScopeGuard([&] {
        for (const QByteArray &name : names)
            ::unlink(path + '/' + name);
        ::rmdir(path.constData());
    });
    const auto create = [&path](const QByteArray &name) {
        const int fd = ::open(path + '/' + name, O_WRONLY | O_CREAT | O_EXCL, 0600);
        return fd >= 0 && ::close(fd) == 0;
    };
    QVERIFY(::mkdir(path.constData(), 0700) == 0);
    QByteArray uris;
    for (const QByteArray &name : names.first(2)) {
        QVERIFY(create(name));
        uris += "file://" + (path + '/' + name).toPercentEncoding("/") + "\r\n";
    }
    QVERIFY(
        TestSupport::drop(m_app->fileList(), TestSupport::RawMimeData(u"text/uri-list"_s, uris)));
    typeMask(u"Neu_*"_s);
    waitForMarks();
    QVERIFY(marks()->watcher().directories().isEmpty());
    QVERIFY(create(names[2]));

    activateAgain();
    QTRY_COMPARE_WITH_TIMEOUT(markedRows(), QList<int>{0}, 10000);
#endif
}

void TestPreviewMarks::watchedFoldersFollowTheRows_data()
{
    QTest::addColumn<Control>("emptying");

    QTest::newRow("Felder löschen") << Control::ClearButton;
    QTest::newRow("Umbenennen") << Control::RenameButton;
}

// The folders of the listed rows and of the names' new folders are watched,
// and none once the list is empty.
void TestPreviewMarks::watchedFoldersFollowTheRows()
{
    QFETCH(Control, emptying);
    // Both rows can be renamed, so that "Umbenennen" leaves no row behind.
    QVERIFY(QDir().mkpath(file(u"eins/unter"_s)) && QDir().mkpath(file(u"unter"_s)));
    makeFiles({u"a.txt"_s, u"eins/b.txt"_s});
    drop({u"a.txt"_s, u"eins/b.txt"_s});
    typeMask(u"unter/_*"_s);
    waitForMarks();
    QStringList watched = marks()->watcher().directories();
    watched.sort();
    const QString root = QDir::cleanPath(m_dir->path());
    QCOMPARE(watched,
             (QStringList{root, root + u"/eins"_s, root + u"/eins/unter"_s, root + u"/unter"_s}));

    m_app->click(emptying);
    QCOMPARE(m_app->model()->size(), 0);
    QVERIFY(!marks()->isChecking());
    QVERIFY(marks()->watcher().directories().isEmpty());
}

void TestPreviewMarks::linkedFolderIsMarked_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("reason"); // none: the row is not marked

    QTest::newRow("into a real folder") << u"unter/_*"_s << QString();
    QTest::newRow("into a linked folder")
        << u"lnk/_*"_s << u"Der Ordner „lnk“ ist eine Verknüpfung, der Taufwerk nicht folgt."_s;
    QTest::newRow("below a linked folder")
        << u"lnk/_tief/_*"_s
        << u"Der Ordner „lnk“ ist eine Verknüpfung, der Taufwerk nicht folgt."_s;
}

// A subfolder that is a link could lead anywhere; the rename never follows
// it, and the preview says so before.
void TestPreviewMarks::linkedFolderIsMarked()
{
    QFETCH(QString, mask);
    QFETCH(QString, reason);
#ifdef Q_OS_WIN
    if (!reason.isEmpty())
        QSKIP("On Windows QFile::link makes a shortcut file, not the symbolic link this row needs");
#endif
    makeFiles({u"a.txt"_s});
    QVERIFY(QDir().mkpath(file(u"unter/tief"_s)));
    QVERIFY(QFile::link(u"unter"_s, file(u"lnk"_s)));
    drop({u"a.txt"_s});
    typeMask(mask);
    waitForMarks();
    QCOMPARE(markedRows(), reason.isEmpty() ? QList<int>() : QList<int>{0});
    QCOMPARE(preview(0, Qt::ToolTipRole).toString(), reason);
}

// Right after a drop the preview holds the names "Umbenennen" would use,
// the rows listed before keeping the names of the last run: they are
// checked too. Here a file dropped now takes the name an earlier row is to get.
void TestPreviewMarks::dropIsChecked()
{
    makeFiles({u"b.txt"_s});
    drop({u"b.txt"_s});
    typeMask(u"z"_s);
    waitForMarks();
    QCOMPARE(markedRows(), QList<int>());
    makeFiles({u"z.txt"_s});
    drop({u"z.txt"_s});
    waitForMarks();
    QCOMPARE(markedRows(), QList<int>{0});
    QCOMPARE(preview(0, Qt::DisplayRole).toString(), u"z.txt"_s);
    QCOMPARE(preview(1, Qt::DisplayRole).toString(), u"z.txt"_s);
}

// F8 selects the next marked row in the file list from anywhere in the
// window, the preview follows, and after the last it starts at the top.
void TestPreviewMarks::f8WalksTheMarkedRows()
{
    QStringList names;
    for (int i = 0; i < 200; ++i)
        names.append(u"f%1.txt"_s.arg(i, 3, 10, QChar(u'0')));
    makeFiles(names);
    drop(names);
    for (const int gone : {20, 150, 180})
        QVERIFY(QFile::remove(file(names[gone])));
    typeMask(u"x*"_s);
    waitForMarks();
    QCOMPARE(markedRows(), (QList<int>{20, 150, 180}));

    QListView *fileList = m_app->fileList();
    QListView *previewList = m_app->previewList();
    for (const int expected : {20, 150, 180, 20}) {
        QTest::keyClick(maskBox(), Qt::Key_F8);
        QCOMPARE(selectedRow(), expected);
        QCOMPARE(previewList->currentIndex().row(), expected);
        const QRect shown = fileList->visualRect(fileList->model()->index(expected, 0));
        QVERIFY(fileList->viewport()->rect().contains(shown.center()));
        QCOMPARE(previewList->indexAt(QPoint(2, 2)).row(), fileList->indexAt(QPoint(2, 2)).row());
    }
    // From a row the user selected, on to the next marked one.
    fileList->setCurrentIndex(fileList->model()->index(160, 0));
    QTest::keyClick(m_app->button(Control::AboutButton), Qt::Key_F8);
    QCOMPARE(selectedRow(), 180);
}

void TestPreviewMarks::f8WithoutMarksDoesNothing()
{
    makeFiles({u"a.txt"_s, u"b.txt"_s});
    drop({u"a.txt"_s, u"b.txt"_s});
    typeMask(u"x*"_s);
    waitForMarks();
    QTest::keyClick(maskBox(), Qt::Key_F8);
    QCOMPARE(selectedRow(), -1);
}

// Two key releases before any check has ended: only the later one's marks
// ever show. The checks run one after another, so once the later one has
// reported, the earlier one has had its chance.
void TestPreviewMarks::newerKeyReleaseWins()
{
    makeFiles({u"ab.txt"_s, u"ac.txt"_s, u"ad.txt"_s});
    drop({u"ab.txt"_s, u"ac.txt"_s, u"ad.txt"_s});
    waitForMarks();
    m_shown.clear();
    QTest::keyClicks(maskBox(), u"?"_s); // a.txt three times: rows 1 and 2 would fail
    QTest::keyClicks(maskBox(), u"*"_s); // every name its own again
    waitForMarks();
    QCoreApplication::processEvents();
    QCOMPARE(markedRows(), QList<int>());
    QVERIFY(!m_shown.isEmpty());
    for (const QList<int> &shown : std::as_const(m_shown))
        QCOMPARE(shown, QList<int>());
}

// A drop while a check runs: the check's marks, foretold for the rows
// before the drop, never arrive.
void TestPreviewMarks::dropDuringACheck()
{
    makeFiles({u"ab.txt"_s, u"ac.txt"_s, u"aa.txt"_s});
    drop({u"ab.txt"_s, u"ac.txt"_s});
    waitForMarks();
    m_shown.clear();
    QTest::keyClicks(maskBox(), u"?"_s); // row 1 would fail
    drop({u"aa.txt"_s});
    waitForMarks();
    QCoreApplication::processEvents();
    QCOMPARE(m_app->model()->size(), 3);
    // The mask names the new row too: a.txt three times, the marks of the
    // drop's own check.
    const QList<int> foretold = {1, 2};
    QCOMPARE(markedRows(), foretold);
    for (const QList<int> &shown : std::as_const(m_shown))
        QVERIFY(shown.isEmpty() || shown == foretold);
}

// "Felder löschen" while a check runs: its marks never land on the rows
// dropped after.
void TestPreviewMarks::resetDuringACheck()
{
    makeFiles({u"ab.txt"_s, u"ac.txt"_s});
    drop({u"ab.txt"_s, u"ac.txt"_s});
    waitForMarks();
    m_shown.clear();
    QTest::keyClicks(maskBox(), u"?"_s); // row 1 would fail
    m_app->click(Control::ClearButton);
    QVERIFY(!marks()->isChecking());
    maskBox()->clear();               // so that the rows dropped next keep their own names
    drop({u"ab.txt"_s, u"ac.txt"_s}); // as many rows
    waitForMarks();
    QCoreApplication::processEvents();
    QCOMPARE(markedRows(), QList<int>());
    for (const QList<int> &shown : std::as_const(m_shown))
        QCOMPARE(shown, QList<int>());
}

// "Umbenennen" asks no file system what names it takes on the window's
// thread: the check found out on its worker, and the batch takes its word.
// Here the folder's FUSE daemon stops once the check is through, and the new
// name, which fusefat refuses and a folder of unknown rules would take,
// fails without a word to the disk.
void TestPreviewMarks::renameAsksNothingOfAHungFolder()
{
#ifndef Q_OS_LINUX
    QSKIP("Linux's FUSE");
#else
    FuseMount mount(FuseMount::FuseFat);
    if (!mount.isMounted())
        QSKIP(qPrintable(mount.whyNot()));
    QFile made(QDir(mount.path()).filePath(u"Bild.jpg"_s));
    QVERIFY(made.open(QIODevice::NewOnly));
    made.close();
    QVERIFY(m_app->drop({made.fileName()}));
    typeMask(u"Hafen "_s);
    QTest::sendKeyEvent(QTest::Click, maskBox(), Qt::Key_unknown, u"ä"_s, Qt::NoModifier);
    waitForMarks();
    QCOMPARE(markedRows(), QList<int>{0});
    const qint64 daemon = mount.daemonPid();
    QVERIFY(daemon > 0);
    {
        const Stopped stopped(daemon);
        QTRY_VERIFY_WITH_TIMEOUT(isStopped(daemon), 20000);
        const DaemonWatch watch(daemon);
        m_app->click(Control::RenameButton);
        QVERIFY2(!watch.windowWaited(), "the window waited for the stopped daemon");
    }
    QCOMPARE(m_app->model()->size(), 1);
    QCOMPARE(m_app->prompt().asked.size(), 1);
    QVERIFY2(m_app->prompt().asked.first().text.contains(u"„ä“"_s),
             qPrintable(m_app->prompt().asked.first().text));
    QVERIFY(made.exists());
    waitForMarks(); // nothing of the window's is left in the mount
#endif
}

QTEST_MAIN(TestPreviewMarks)
#include "tst_previewmarks.moc"

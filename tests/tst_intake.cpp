// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetree.h"
#include "intake/commandline.h"
#include "intake/dropintake.h"
#include "intake/extensionproposal.h"
#include "intake/pathbatch.h"
#include "mainwindowfixture.h"
#include "rename/pathparts.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <memory>

using namespace Qt::StringLiterals;

using TestSupport::RawMimeData;

class TestIntake : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sortedWithNamesBeside();
    void proposal_data();
    void proposal();
    void emptiedBoxTakesTheNextExtension_data();
    void emptiedBoxTakesTheNextExtension();
    void boxesTakeNoDrops_data();
    void boxesTakeNoDrops();
    void directoriesAndRoot();
    void nothingButLocalFiles_data();
    void nothingButLocalFiles();
    void urlForms_data();
    void urlForms();
    void sharesAndDevices_data();
    void sharesAndDevices();
    void dropFollowsTheMask_data();
    void dropFollowsTheMask();
    void pastedFiles_data();
    void pastedFiles();
    void everyPasteKey_data();
    void everyPasteKey();
    void pasteAddsNothing_data();
    void pasteAddsNothing();
    void pasteElsewhere_data();
    void pasteElsewhere();
    void batchesJoinAsOne();

private:
    void paste(QWidget *target, QKeyCombination key = Qt::CTRL | Qt::Key_V);

    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
};

void TestIntake::init()
{
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(m_app->show());
}

void TestIntake::cleanup()
{
    m_app.reset();
}

void TestIntake::sortedWithNamesBeside()
{
    QTemporaryDir dir;
    const QStringList files = {u"IMG_10.txt"_s, u"IMG_2.txt"_s, u"a.txt"_s, u"b.txt"_s};
    QVERIFY(FileTree::make(dir.path(), files));
    const QString b = dir.filePath(u"b.txt"_s), a = dir.filePath(u"a.txt"_s);
    const QString ten = dir.filePath(u"IMG_10.txt"_s), two = dir.filePath(u"IMG_2.txt"_s);
    QVERIFY(m_app->drop({b}));
    QVERIFY(m_app->drop({ten, a, two}));
    QCOMPARE(m_app->fileRows(), TestSupport::nativePaths({a, b, two, ten}));
    QCOMPARE(m_app->previewRows(),
             (QStringList{u"a.txt"_s, u"b.txt"_s, u"IMG_2.txt"_s, u"IMG_10.txt"_s}));
    // Only listed: every file is still there under its name, as it was made.
    QCOMPARE(FileTree::list(dir.path()),
             (QStringList{u"IMG_10.txt=IMG_10.txt"_s, u"IMG_2.txt=IMG_2.txt"_s, u"a.txt=a.txt"_s,
                          u"b.txt=b.txt"_s}));
}

// The box as the user left it, the drops, the box afterwards: each row once
// through the proposal itself, entry by entry, and once through the window.
void TestIntake::proposal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QStringList>>("drops");
    QTest::addColumn<QString>("proposed");

    using Drops = QList<QStringList>;
    QTest::newRow("one file") << QString() << Drops{{u"/f/urlaub.jpg"_s}} << u"jpg"_s;
    QTest::newRow("all txt over drops")
        << QString() << Drops{{u"/f/a.txt"_s, u"/f/b.txt"_s}, {u"/g/c.txt"_s}} << u"txt"_s;
    QTest::newRow("mixed") << QString() << Drops{{u"/f/a.txt"_s}, {u"/f/b.png"_s, u"/f/c.txt"_s}}
                           << u"*"_s;
    QTest::newRow("one differs") << QString()
                                 << Drops{{u"/f/a.jpg"_s, u"/f/b.png"_s, u"/f/c.jpg"_s}} << u"*"_s;
    QTest::newRow("case differs") << QString() << Drops{{u"/f/a.jpg"_s, u"/f/b.JPG"_s}} << u"*"_s;
    QTest::newRow("typed other") << u"png"_s << Drops{{u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("typed same") << u"jpg"_s << Drops{{u"/f/a.jpg"_s}} << u"jpg"_s;
    QTest::newRow("star stays") << u"*"_s << Drops{{u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("star stays after no extension")
        << u"*"_s << Drops{{u"/f/a.jpg"_s}, {u"/f/README"_s}} << u"*"_s;
    QTest::newRow("no extension") << QString() << Drops{{u"/f/README"_s}} << QString();
    QTest::newRow("no extension twice")
        << QString() << Drops{{u"/f/README"_s}, {u"/f/LIESMICH"_s}} << QString();
    QTest::newRow("no extension twice in one drop")
        << QString() << Drops{{u"/f/README"_s, u"/f/LIESMICH"_s}} << QString();
    QTest::newRow("dot only in directory")
        << QString() << Drops{{u"/f/Archiv.alt/README"_s}} << QString();
    QTest::newRow("double extension") << QString() << Drops{{u"/f/a.tar.gz"_s}} << u"gz"_s;
    QTest::newRow("no extension, then jpg")
        << QString() << Drops{{u"/f/README"_s}, {u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("jpg, then no extension")
        << QString() << Drops{{u"/f/a.jpg"_s}, {u"/f/README"_s}} << u"*"_s;
    QTest::newRow("no extension and jpg in one drop")
        << QString() << Drops{{u"/f/README"_s, u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("no extension twice, then jpg")
        << QString() << Drops{{u"/f/README"_s}, {u"/f/LIESMICH"_s}, {u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("typed, then no extension") << u"jpg"_s << Drops{{u"/f/README"_s}} << u"*"_s;
}

void TestIntake::proposal()
{
    QFETCH(QString, typed);
    QFETCH(QList<QStringList>, drops);
    QFETCH(QString, proposed);
    // A box the user leaves empty is open: it proposes nothing yet.
    ExtensionProposal proposal{typed, typed.isEmpty()};
    for (const QStringList &paths : drops) {
        for (const QString &path : paths)
            proposal = proposedExtension(proposal, PathParts::of(path, u'/').extension(path));
    }
    QCOMPARE(proposal.text, proposed);
    QVERIFY(!proposal.open);

    m_app->extensionEdit()->setText(typed);
    for (const QStringList &paths : drops)
        QVERIFY(m_app->drop(paths));
    QCOMPARE(m_app->extensionEdit()->text(), proposed);
}

// A box the user empties, or "Felder löschen" empties, proposes nothing any
// more: the next entry's extension is taken as it is.
void TestIntake::emptiedBoxTakesTheNextExtension_data()
{
    QTest::addColumn<bool>("byReset");
    QTest::newRow("emptied by the user") << false;
    QTest::newRow("Felder löschen") << true;
}

void TestIntake::emptiedBoxTakesTheNextExtension()
{
    QFETCH(bool, byReset);
    QLineEdit *extension = m_app->extensionEdit();
    QVERIFY(m_app->drop({u"/f/README"_s}));
    QCOMPARE(extension->text(), QString());
    if (byReset) {
        m_app->click(Control::ClearButton);
    } else {
        QTest::keyClick(extension, Qt::Key_X);
        QTest::keyClick(extension, Qt::Key_Backspace);
    }
    QVERIFY(m_app->drop({u"/f/a.jpg"_s}));
    QCOMPARE(extension->text(), u"jpg"_s);
}

// Files reach the program through the file list only: a file dragged over a
// text box is refused there, and the box stays as it was.
void TestIntake::boxesTakeNoDrops_data()
{
    QTest::addColumn<Control>("box");
    QTest::newRow("mask box") << Control::MaskEdit;
    QTest::newRow("extension box") << Control::ExtensionEdit;
}

void TestIntake::boxesTakeNoDrops()
{
    QFETCH(Control, box);
    auto *target = m_app->control<QLineEdit>(box);
    target->setText(u"*"_s);
    // A file manager offers the files' addresses as plain text too.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(u"/f/a.jpg"_s)});
    files.setText(u"file:///f/a.jpg"_s);
    QVERIFY(!TestSupport::drop(target, files));
    QCOMPARE(target->text(), u"*"_s);
    QCOMPARE(m_app->model()->rowCount(), 0);
}

void TestIntake::directoriesAndRoot()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"Fotos.alt"_s));
    const QString directory = dir.filePath(u"Fotos.alt"_s);
    QMimeData data;
    // File managers may hand a directory over with a trailing slash.
    data.setUrls({QUrl::fromLocalFile(directory + u'/'), QUrl::fromLocalFile(QDir::rootPath())});
    QVERIFY(TestSupport::drop(m_app->fileList(), data));
    QCOMPARE(m_app->fileRows(), TestSupport::nativePaths({QDir::rootPath(), directory}));
    QCOMPARE(m_app->previewRows(), (QStringList{QString(), u"Fotos.alt"_s}));
}

void TestIntake::nothingButLocalFiles_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain text") << QList<QUrl>{} << u"/f/a.txt"_s;
    QTest::newRow("web address") << QList<QUrl>{QUrl(u"https://example.org/a.txt"_s)} << QString();
    QTest::newRow("empty list") << QList<QUrl>{} << QString();
}

void TestIntake::nothingButLocalFiles()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    m_app->extensionEdit()->setText(u"txt"_s);
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    TestSupport::drop(m_app->fileList(), data);
    QCOMPARE(m_app->model()->rowCount(), 0);
    QCOMPARE(m_app->extensionEdit()->text(), u"txt"_s);
}

void TestIntake::urlForms_data()
{
    // "DIR" stands for the temporary directory: as a URL's path in the URIs,
    // as the program lists it in the paths.
    QTest::addColumn<QByteArray>("uris");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("absolute") << QByteArray("file://DIR/a.txt") << QStringList{u"DIR/a.txt"_s};
    QTest::newRow("absolute without authority")
        << QByteArray("file:DIR/a.txt") << QStringList{u"DIR/a.txt"_s};
    QTest::newRow("localhost") << QByteArray("file://localhostDIR/a.txt")
                               << QStringList{u"DIR/a.txt"_s};
    QTest::newRow("scheme and host in capitals")
        << QByteArray("FILE://LocalHostDIR/a.txt") << QStringList{u"DIR/a.txt"_s};
    QTest::newRow("query and fragment") << QByteArray("file://DIR/a.txt?x=1\r\nfile://DIR/b.txt#x")
                                        << QStringList{u"DIR/a.txt"_s, u"DIR/b.txt"_s};
    QTest::newRow("percent sign without two hex digits")
        << QByteArray("file://DIR/a%zz%4") << QStringList{u"DIR/a%zz%4"_s};
    QTest::newRow("localhost without path") << QByteArray("file://localhost") << QStringList{};
    QTest::newRow("user or port") << QByteArray("file://anna@localhostDIR/a.txt\r\n"
                                                "file://localhost:21DIR/a.txt")
                                  << QStringList{};
    QTest::newRow("relative name") << QByteArray("file:a.txt") << QStringList{};
    QTest::newRow("relative path") << QByteArray("file:relative/path") << QStringList{};
    QTest::newRow("other host") << QByteArray("file://otherhost/DIR/a.txt") << QStringList{};
    QTest::newRow("web address") << QByteArray("http://host/DIR/a.txt") << QStringList{};
    QTest::newRow("directory with trailing slash")
        << QByteArray("file://DIR/Fotos.alt/") << QStringList{u"DIR/Fotos.alt"_s};
    QTest::newRow("dot segments and doubled slashes")
        << QByteArray("file://DIR/x/../a.txt\r\nfile://DIR//./b.txt\r\nfile://DIR/.c/.")
        << QStringList{u"DIR/.c"_s, u"DIR/a.txt"_s, u"DIR/b.txt"_s};
    QTest::newRow("percent-encoded blank and percent sign")
        << QByteArray("file://DIR/a%20b%25.txt") << QStringList{u"DIR/a b%.txt"_s};
    // Some senders leave a name's bytes unencoded; those that are no UTF-8
    // stay the bytes they are. Windows names are UTF-16: there such bytes
    // name no file and read as the replacement character.
#ifdef Q_OS_WIN
    const QString notUtf8(2, QChar::ReplacementCharacter);
#else
    const QString notUtf8 = QString(QChar(0xDCFC)) + QChar(0xDCDF);
#endif
    QTest::newRow("bytes beyond ASCII unencoded")
        << QByteArray("file://DIR/B\xc3\xa4ume, Gr\xfc\xdf"
                      "e.txt")
        << QStringList{u"DIR/B\u00e4ume, Gr"_s + notUtf8 + u"e.txt"_s};
    // No file name holds a NUL: such a path names nothing, also where
    // cleaning ".." away would have left a good path.
    QTest::newRow("NUL in a name") << QByteArray("file://DIR/a%00.txt") << QStringList{};
    QTest::newRow("NUL before a parent folder")
        << QByteArray("file://DIR/q%00/../a.txt") << QStringList{};
    QTest::newRow("NUL beside a good URL")
        << QByteArray("file://DIR/a%00.txt\r\nfile://DIR/b.txt") << QStringList{u"DIR/b.txt"_s};
#ifndef Q_OS_WIN
    // "Verweis" links to Fotos.alt/neu: the kernel takes its ".." from there,
    // where cleaning the text would go back beside the link.
    QTest::newRow("parent folder after a link")
        << QByteArray("file://DIR/Verweis/../a.txt") << QStringList{u"DIR/Fotos.alt/a.txt"_s};
    QTest::newRow("a link's parent folder itself")
        << QByteArray("file://DIR/Verweis/..\r\nfile://DIR/./Verweis/../")
        << QStringList{u"DIR/Fotos.alt"_s, u"DIR/Fotos.alt"_s};
    QTest::newRow("a folder in a link, and two parents")
        << QByteArray("file://DIR/Verweis/unten/../../a.txt")
        << QStringList{u"DIR/Fotos.alt/a.txt"_s};
    QTest::newRow("bytes after a link's parent folder")
        << QByteArray("file://DIR/Verweis/../Gr%FC%DFe.txt")
        << QStringList{u"DIR/Fotos.alt/Gr"_s + QChar(0xDCFC) + QChar(0xDCDF) + u"e.txt"_s};
#endif
    QTest::newRow("mixed in one drop")
        << QByteArray("file:a.txt\r\nfile://DIR/b.txt\r\nfile://otherhost/x\r\n"
                      "file://localhostDIR/a.txt\r\nhttp://host/x")
        << QStringList{u"DIR/a.txt"_s, u"DIR/b.txt"_s};
}

// Only a file on this machine with an absolute path is a file to list: a
// relative one would be taken in whatever folder the program runs, one on
// another host would name a local file of the same path.
void TestIntake::urlForms()
{
    QFETCH(QByteArray, uris);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"Fotos.alt"_s));
#ifndef Q_OS_WIN
    QVERIFY(FileTree::make(dir.path(), {u"Fotos.alt/neu/unten/"_s, u"Verweis->Fotos.alt/neu"_s}));
#endif
    // "/C:/…" on Windows, where the drive letter follows the path's slash.
    const QByteArray urlPath = QUrl::fromLocalFile(dir.path()).path(QUrl::FullyEncoded).toUtf8();
    const RawMimeData data(u"text/uri-list"_s, uris.replace("DIR", urlPath));
    TestSupport::drop(m_app->fileList(), data);
    QCOMPARE(m_app->listedPaths(),
             TestSupport::nativePaths(listed.replaceInStrings(u"DIR"_s, dir.path())));
}

// A share's files reach Windows by their UNC path, from a drop (Qt makes a
// URL with a host of it) or from the command line; a device is never listed.
// Linux reaches no other machine's files by path, and takes Windows' device
// names for names. "START" stands for the folder a relative argument is
// taken in; an empty expectation: nothing is listed.
void TestIntake::sharesAndDevices_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("onWindows");
    QTest::addColumn<QString>("onLinux");

    const QString none;
    const QString share = u"\\\\server\\share\\x.jpg"_s;
    QTest::newRow("dropped from a share") << u"file://server/share/x.jpg"_s << share << none;
    QTest::newRow("share in capitals")
        << u"FILE://Server/share/x.jpg"_s << u"\\\\Server\\share\\x.jpg"_s << none;
    QTest::newRow("UNC path") << share << share << u"START/"_s + share;
    QTest::newRow("long UNC path") << u"\\\\?\\UNC\\server\\share\\x.jpg"_s << share
                                   << u"START/\\\\?\\UNC\\server\\share\\x.jpg"_s;
    QTest::newRow("long drive path") << u"\\\\?\\C:\\Fotos\\a.jpg"_s << u"C:\\Fotos\\a.jpg"_s
                                     << u"START/\\\\?\\C:\\Fotos\\a.jpg"_s;
    QTest::newRow("device path") << u"\\\\.\\PhysicalDrive0"_s << none
                                 << u"START/\\\\.\\PhysicalDrive0"_s;
    QTest::newRow("device path with slashes")
        << u"//./PhysicalDrive0"_s << none << u"/PhysicalDrive0"_s;
    QTest::newRow("device in the long form")
        << u"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1"_s << none
        << u"START/\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1"_s;
    QTest::newRow("device as a URL") << u"file://./PhysicalDrive0"_s << none << none;
    QTest::newRow("CON") << u"CON"_s << none << u"START/CON"_s;
    QTest::newRow("NUL") << u"NUL"_s << none << u"START/NUL"_s;
    QTest::newRow("device name with extension") << u"nul.txt"_s << none << u"START/nul.txt"_s;
    QTest::newRow("device name in a folder")
        << u"C:\\Fotos\\COM1"_s << none << u"START/C:\\Fotos\\COM1"_s;
    QTest::newRow("device name after a parent folder")
        << u"C:\\Fotos\\..\\aux"_s << none << u"START/C:\\Fotos\\..\\aux"_s;
    QTest::newRow("a name that only starts like one")
        << u"CONTO.txt"_s << u"START\\CONTO.txt"_s << u"START/CONTO.txt"_s;
}

void TestIntake::sharesAndDevices()
{
    QFETCH(QString, argument);
    QFETCH(QString, onWindows);
    QFETCH(QString, onLinux);

    const QString start = QDir::separator() == u'\\' ? u"C:\\Start"_s : u"/start"_s;
    QString expected = QDir::separator() == u'\\' ? onWindows : onLinux;
    expected.replace(u"START"_s, start);
    QCOMPARE(commandLinePath(argument, start).value_or(QString()), expected);
}

void TestIntake::dropFollowsTheMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");

    QTest::newRow("mask") << u"x_*"_s << u"x_a.txt"_s;
    QTest::newRow("no mask") << QString() << u"a.txt"_s;
}

// A dropped file is named by the mask the box holds, and the box keeps it;
// an empty box leaves the file its own name.
void TestIntake::dropFollowsTheMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, name);

    m_app->maskEdit()->setText(mask);
    QVERIFY(m_app->drop({u"/f/a.txt"_s}));
    QCOMPARE(m_app->previewRows(), QStringList{name});
    QCOMPARE(m_app->maskEdit()->text(), mask);
}

namespace {

// The clipboard as another program leaves it; empty when format is.
void setClipboard(const QString &format, const QByteArray &content)
{
    QGuiApplication::clipboard()->setMimeData(new RawMimeData(format, content));
}

QByteArray pathBytes(const QTemporaryDir &dir, const QByteArray &name)
{
    return QFile::encodeName(dir.path()) + '/' + name;
}

// A file whose name is given in bytes, which need not be UTF-8.
bool createFile(const QTemporaryDir &dir, const QByteArray &name)
{
    std::ofstream file(pathBytes(dir, name).constData());
    file << name.constData();
    return bool(file);
}

} // namespace

// The platform's paste keys, pressed in the window while target has the
// focus, as a person would.
void TestIntake::paste(QWidget *target, QKeyCombination key)
{
    MainWindow *window = m_app->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    target->setFocus();
    QTest::keyClick(window->windowHandle(), key.key(), key.keyboardModifiers());
}

void TestIntake::pastedFiles_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("head"); // the lines before the URIs
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("proposed");

    const QString uriList = u"text/uri-list"_s;
    const QString copiedFiles = u"x-special/gnome-copied-files"_s;
    QTest::newRow("uri list") << uriList << QByteArray() << QByteArray("\r\n") << QString()
                              << u"jpg"_s;
    QTest::newRow("copied in a GTK file manager")
        << copiedFiles << QByteArray("copy\n") << QByteArray("\n") << QString() << u"jpg"_s;
    QTest::newRow("cut in a GTK file manager")
        << copiedFiles << QByteArray("cut\n") << QByteArray("\n") << QString() << u"jpg"_s;
    QTest::newRow("other extension typed")
        << uriList << QByteArray() << QByteArray("\r\n") << u"png"_s << u"*"_s;
}

// Files copied in a file manager are pasted as they would be dropped: sorted
// into the list, their extension proposed, anything but a local file left
// out, and a name that is no UTF-8 kept in its bytes. A cut is taken as a
// copy: the files stay where they are.
void TestIntake::pastedFiles()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, separator);
    QFETCH(QString, typed);
    QFETCH(QString, proposed);
    QTemporaryDir dir;
    const QByteArray latin1 = "Gr\xfc\xdf"
                              "e.jpg";
    // QTemporaryDir cannot remove a name that is no UTF-8.
    const auto removeLatin1 = qScopeGuard([&] { std::remove(pathBytes(dir, latin1).constData()); });
    for (const QByteArray &name : {QByteArray("b.jpg"), latin1, QByteArray("a.jpg")})
        QVERIFY(createFile(dir, name));
    const QByteArray base = QUrl::fromLocalFile(dir.path()).toEncoded() + '/';
    const QByteArrayList uris{base + "b.jpg", "https://example.org/c.jpg", base + "Gr%FC%DFe.jpg",
                              "file:a.jpg", base + "a.jpg"};
    setClipboard(format, head + uris.join(separator) + separator);
    m_app->extensionEdit()->setText(typed);

    paste(m_app->fileList());
#ifdef Q_OS_WIN
    const QString odd = u"Gr\uFFFD\uFFFDe.jpg"_s; // Windows names are UTF-16
#else
    const QString odd = u"Gr"_s + QChar(0xDCFC) + QChar(0xDCDF) + u"e.jpg"_s;
#endif
    QStringList expected;
    for (const QString &name : {u"a.jpg"_s, u"b.jpg"_s, odd})
        expected.append(QDir::toNativeSeparators(dir.filePath(name)));
    QCOMPARE(m_app->listedPaths(), expected);
    QCOMPARE(m_app->extensionEdit()->text(), proposed);
}

// Every key sequence the platform pastes with, Shift+Insert as well as Ctrl+V.
void TestIntake::everyPasteKey_data()
{
    QTest::addColumn<QKeySequence>("key");
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Paste))
        QTest::newRow(qPrintable(key.toString())) << key;
}

void TestIntake::everyPasteKey()
{
    QFETCH(QKeySequence, key);
    setClipboard(u"text/uri-list"_s, QUrl::fromLocalFile(u"/f/a.txt"_s).toEncoded());
    paste(m_app->fileList(), key[0]);
    QCOMPARE(m_app->previewRows(), QStringList{u"a.txt"_s});
}

void TestIntake::pasteAddsNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("content"); // "DIR" stands for a folder holding a.jpg

    QTest::newRow("empty clipboard") << QString() << QByteArray();
    QTest::newRow("text") << u"text/plain"_s << QByteArray("Urlaub 2024");
    QTest::newRow("text naming a file") << u"text/plain"_s << QByteArray("DIR/a.jpg");
    QTest::newRow("text spelling a file URL") << u"text/plain"_s << QByteArray("file://DIR/a.jpg");
    QTest::newRow("image") << u"image/png"_s << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("web address") << u"text/uri-list"_s << QByteArray("https://example.org/a.jpg");
    QTest::newRow("copied files without their action")
        << u"x-special/gnome-copied-files"_s << QByteArray("file://DIR/a.jpg");
    QTest::newRow("copied files with another action")
        << u"x-special/gnome-copied-files"_s << QByteArray("link\nfile://DIR/a.jpg");
    QTest::newRow("copied files, a NUL in the path")
        << u"x-special/gnome-copied-files"_s << QByteArray("copy\nfile://DIR/q%00/../a.jpg");
}

// Only files reach the list: text, even text that names a file, adds nothing,
// and the extension box keeps what it holds.
void TestIntake::pasteAddsNothing()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(createFile(dir, "a.jpg"));
    setClipboard(format, content.replace("DIR", QFile::encodeName(dir.path())));
    m_app->extensionEdit()->setText(u"txt"_s);

    paste(m_app->fileList());
    QCOMPARE(m_app->model()->rowCount(), 0);
    QCOMPARE(m_app->extensionEdit()->text(), u"txt"_s);
}

void TestIntake::pasteElsewhere_data()
{
    QTest::addColumn<Control>("control");
    QTest::newRow("mask box") << Control::MaskEdit;
    QTest::newRow("extension box") << Control::ExtensionEdit;
    QTest::newRow("preview list") << Control::PreviewList;
}

// The paste keys elsewhere do what they always do there: a box takes the
// files' addresses as text, and the file list stays as it was.
void TestIntake::pasteElsewhere()
{
    QFETCH(Control, control);
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(u"/f/a.jpg"_s)});
    data->setText(u"file:///f/a.jpg"_s);
    QGuiApplication::clipboard()->setMimeData(data);

    QWidget *target = m_app->control(control);
    paste(target);
    QCOMPARE(m_app->model()->rowCount(), 0);
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        QCOMPARE(edit->text(), u"file:///f/a.jpg"_s);
}

QTEST_MAIN(TestIntake)
// Batches that arrive together are listed as one: each path keeps its folder
// and name, and a folder the batches share is kept once.
void TestIntake::batchesJoinAsOne()
{
    const QList<QStringList> batches{{u"/a/x"_s, u"/b/y"_s, u"/a/z"_s},
                                     {u"/b/u"_s, u"/c/v"_s},
                                     {},
                                     {u"/c/w"_s, u"/a/äö"_s, u"kein Ordner"_s}};
    PathBatch joined;
    QStringList all;
    for (const QStringList &batch : batches) {
        QStringList paths;
        for (const QString &path : batch)
            paths.append(QDir::toNativeSeparators(path));
        joined.append(PathBatch(paths));
        all += paths;
    }
    QCOMPARE(joined.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        QCOMPARE(joined.at(i), all[i]);
    QCOMPARE(joined.folders().size(), 4); // "/a/", "/b/", "/c/" and none
}

#include "tst_intake.moc"

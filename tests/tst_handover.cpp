// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/pathbytes.h"
#include "handovermessages.h"
#include "intake/commandline.h"
#include "launch/plainpath.h"
#include "mainwindowfixture.h"
#include "startup/handoverserver.h"
#include "startup/singleinstance.h"
#include "startup/window/filehandover.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A file name that is not UTF-8: "café.txt" as an old Latin-1 disk spells it.
const QByteArray latin1Name("caf\xe9.txt");

// Waits for a process while this one goes on answering as the running Taufwerk.
bool ended(QProcess *process)
{
    QSignalSpy finished(process, &QProcess::finished);
    return process->state() == QProcess::NotRunning || finished.wait(20000);
}

// What the server answers to bytes sent by hand: its reply, once it has hung up.
QByteArray sendAndWait(const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(HandOverServer::name());
    if (!socket.waitForConnected(5000))
        return "not connected";
    QSignalSpy hungUp(&socket, &QLocalSocket::disconnected);
    socket.write(bytes);
    if (!hungUp.wait(10000))
        return "no answer";
    return socket.readAll();
}

} // namespace

// The window takes the files a start was given, from its own command line and
// from later starts of the built program, which hand them over. This process
// holds the instance lock and plays the running Taufwerk, in a runtime folder
// of its own.
class TestHandOver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void commandLineListsAsADrop_data();
    void commandLineListsAsADrop();
    void commandLineMatchesTheDrop();
    void commandLineBytesGiveTheSamePaths_data();
    void commandLineBytesGiveTheSamePaths();
    void secondStartHandsOver();
    void secondStartFollowsALink();
    void commandLineOptions_data();
    void commandLineOptions();
    void startWithoutFilesChangesNothing_data();
    void startWithoutFilesChangesNothing();
    void malformedMessageIsIgnored_data();
    void malformedMessageIsIgnored();
    void silentSenderBlocksNothing();
    void windowComesForward_data();
    void windowComesForward();
    void idleConnectionsBlockNoStart();
    void badEntryIsLeftOutOfTheHandOver();
    void handedOverPathsAreCleaned();
    void longMessageHoldsNothingUp();
    void filesWaitForAModalDialog();
    void leftoverSocketIsReplaced();
    void failedHandOverSaysSo();
    void unansweredHandOverSaysSoOnce();
    void missingWindowLibrarySaysSo();
    void plainFilesNeedNoLibrary_data();
    void plainFilesNeedNoLibrary();

private:
    QStringList listed() const { return m_app->listedPaths(); }
    QString extensionBox() const { return m_app->extensionEdit()->text(); }
    QString file(const QString &name) const { return m_files.filePath(name); }
    QProcess *start(const QStringList &arguments, bool display = true,
                    const QString &program = QString::fromUtf8(TAUFWERK_EXECUTABLE));
    void handOverByHand(const QString &name);

    QTemporaryDir m_runtime;
    QTemporaryDir m_files;
    std::unique_ptr<SingleInstance> m_lock;
    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
    FileHandOver *m_handOver = nullptr;
    QList<QProcess *> m_processes;
};

void TestHandOver::initTestCase()
{
    QVERIFY(m_runtime.isValid() && m_files.isValid());
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    m_lock = std::make_unique<SingleInstance>();
    QCOMPARE(m_lock->state(), SingleInstance::State::Taken);
    for (const QString &name :
         {u"Bild 10.jpg"_s, u"Bild 2.jpg"_s, u"bäume.jpg"_s, u"Hafen.png"_s}) {
        QFile touch(file(name));
        QVERIFY(touch.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(m_files.path()).mkdir(u"Ordner"_s));
    // "Verweis" leads into Ordner/tief: a ".." after it is Ordner.
    QVERIFY(QDir(m_files.path()).mkdir(u"Ordner/tief"_s));
    QVERIFY(QFile::link(u"Ordner/tief"_s, file(u"Verweis"_s)));
    const QByteArray latin1 = QFile::encodeName(m_files.path()) + '/' + latin1Name;
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
}

// QTemporaryDir cannot spell the name that is not UTF-8 to remove it.
void TestHandOver::cleanupTestCase()
{
    ::unlink((QFile::encodeName(m_files.path()) + '/' + latin1Name).constData());
}

void TestHandOver::init()
{
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    m_handOver = new FileHandOver(m_app->window(), HandOverServer::name());
    QVERIFY(!m_handOver->listenFailure());
    QVERIFY(m_app->show());
}

void TestHandOver::cleanup()
{
    for (QProcess *process : std::as_const(m_processes)) {
        process->kill();
        process->waitForFinished();
        delete process;
    }
    m_processes.clear();
    m_app.reset();
}

// The built program, started as the desktop would start it, from the folder
// of the files. The shell spells the name that is not UTF-8 in its own bytes,
// which no QString argument could carry.
QProcess *TestHandOver::start(const QStringList &arguments, bool display, const QString &program)
{
    auto *process = new QProcess;
    m_processes.append(process);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (display) {
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    } else {
        for (const QString &variable : {u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s})
            environment.remove(variable);
    }
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(m_files.path());
    process->start(u"/bin/sh"_s,
                   QStringList{u"-c"_s,
                               u"for a; do [ \"$a\" = LATIN1 ] && a=$(printf 'caf\\351.txt');"
                               u" set -- \"$@\" \"$a\"; shift; done; exec \"$0\" \"$@\""_s,
                               program} +
                       arguments);
    return process;
}

void TestHandOver::commandLineListsAsADrop_data()
{
    QTest::addColumn<QStringList>("arguments"); // "~" stands for the folder of the files
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("extension");

    QTest::newRow("absolute paths, listed in natural order")
        << QStringList{u"~/Bild 10.jpg"_s, u"~/bäume.jpg"_s, u"~/Bild 2.jpg"_s}
        << QStringList{u"~/bäume.jpg"_s, u"~/Bild 2.jpg"_s, u"~/Bild 10.jpg"_s} << u"jpg"_s;
    QTest::newRow("relative paths from the start directory")
        << QStringList{u"Bild 2.jpg"_s, u"./Ordner/../Hafen.png"_s}
        << QStringList{u"~/Bild 2.jpg"_s, u"~/Hafen.png"_s} << u"*"_s;
    QTest::newRow("file URLs") << QStringList{u"file://~/Bild%202.jpg"_s,
                                              u"file://localhost~/b%C3%A4ume.jpg"_s}
                               << QStringList{u"~/bäume.jpg"_s, u"~/Bild 2.jpg"_s} << u"jpg"_s;
    QTest::newRow("a name that is not UTF-8, from a URL")
        << QStringList{u"file://~/caf%E9.txt"_s}
        << QStringList{u"~/caf"_s + QChar(0xdce9) + u".txt"_s} << u"txt"_s;
    QTest::newRow("a folder, with and without a trailing slash")
        << QStringList{u"~/Ordner/"_s, u"Ordner"_s} << QStringList{u"~/Ordner"_s, u"~/Ordner"_s}
        << QString();
    QTest::newRow("URLs of no local file are left out")
        << QStringList{u"http://example.com/a.jpg"_s, u"file://server/share/a.jpg"_s,
                       u"file:Hafen.png"_s, u"~/Hafen.png"_s}
        << QStringList{u"~/Hafen.png"_s} << u"png"_s;
    QTest::newRow("a NUL names nothing, before any cleaning")
        << QStringList{u"file://~/q%00/../Hafen.png"_s, u"file://~/Hafen%00.png"_s,
                       u"~/Bild 2.jpg"_s}
        << QStringList{u"~/Bild 2.jpg"_s} << u"jpg"_s;
    QTest::newRow("a parent folder after a link")
        << QStringList{u"Verweis/../Hafen.png"_s, u"~/Verweis/../Bild 2.jpg"_s,
                       u"file://~/Verweis/../b%C3%A4ume.jpg"_s}
        << QStringList{u"~/Ordner/bäume.jpg"_s, u"~/Ordner/Bild 2.jpg"_s, u"~/Ordner/Hafen.png"_s}
        << u"*"_s;
    QTest::newRow("a one-letter scheme is a name")
        << QStringList{u"a:b.jpg"_s} << QStringList{u"~/a:b.jpg"_s} << u"jpg"_s;
    QTest::newRow("nothing") << QStringList() << QStringList() << QString();
}

void TestHandOver::commandLineListsAsADrop()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, listed);
    QFETCH(QString, extension);
    arguments.replaceInStrings(u"~"_s, m_files.path());
    listed.replaceInStrings(u"~"_s, m_files.path());

    m_app->window()->listFiles(commandLinePaths(arguments, m_files.path()));
    QCOMPARE(this->listed(), listed);
    QCOMPARE(extensionBox(), extension);
}

// The same files, dropped onto one window and given to another on the command line.
void TestHandOver::commandLineMatchesTheDrop()
{
    const QStringList paths{file(u"Hafen.png"_s), file(u"Bild 10.jpg"_s), file(u"Bild 2.jpg"_s)};
    TestSupport::MainWindowFixture dropped;
    QVERIFY(dropped.show());
    QVERIFY(dropped.drop(paths));

    m_app->window()->listFiles(commandLinePaths(paths, QString()));
    QCOMPARE(dropped.model()->size(), 3);
    QCOMPARE(listed(), QStringList({paths[2], paths[1], paths[0]}));
    QCOMPARE(listed(), dropped.listedPaths());
    QCOMPARE(extensionBox(), dropped.extensionEdit()->text());
}

// A start that hands its files over reads them from its command line's
// bytes, without making text of a clean absolute path: the same paths, in the
// same order, as the window lists from the same command line.
void TestHandOver::commandLineBytesGiveTheSamePaths_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments"); // "~" stands for the folder of the files
    QTest::addColumn<bool>("plain");                  // handed over before Qt is loaded

    QTest::newRow("clean absolute paths")
        << QList<QByteArray>{"~/Bild 2.jpg", "~/b\xc3\xa4ume.jpg"} << true;
    QTest::newRow("a name that is not UTF-8")
        << QList<QByteArray>{"~/" + latin1Name, latin1Name} << true;
    QTest::newRow("relative names") << QList<QByteArray>{"Hafen.png", "Ordner/Bild 2.jpg"} << true;
    QTest::newRow("paths to clean")
        << QList<QByteArray>{"~/Ordner/", "~//Hafen.png", "~/Ordner/../Hafen.png", "~/.", "/"}
        << false;
    QTest::newRow("a relative path to clean")
        << QList<QByteArray>{"Hafen.png", "./Ordner"} << false;
    QTest::newRow("a hidden name") << QList<QByteArray>{".versteckt"} << false;
    QTest::newRow("relative paths and URLs")
        << QList<QByteArray>{"Hafen.png", "file://~/Bild%202.jpg", "http://x/y.jpg"} << false;
    QTest::newRow("a colon in a name") << QList<QByteArray>{"a:b.jpg"} << false;
    QTest::newRow("an empty argument") << QList<QByteArray>{"Hafen.png", ""} << false;
    QTest::newRow("names after --") << QList<QByteArray>{"~/Hafen.png", "--", "-x", "--"} << true;
}

void TestHandOver::commandLineBytesGiveTheSamePaths()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(bool, plain);
    const QByteArray folder = QFile::encodeName(m_files.path());
    std::vector<char *> argv{const_cast<char *>("taufwerk")};
    for (QByteArray &argument : arguments) {
        argument.replace('~', folder);
        argv.push_back(argument.data());
    }
    const QString startedIn = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_files.path()));
    const StartArguments start(int(argv.size()), argv.data());
    QVERIFY(!start.hasOptions());
    QStringList handedOver;
    start.forEachPath([&](QByteArrayView path) { handedOver.append(PathBytes::decode(path)); });
    const CommandLine commandLine = readCommandLine(start.all());
    const PathBatch listed = commandLinePaths(commandLine.files, startDirectory());
    const std::string plainFolder = startFolder();
    const std::optional<std::vector<PlainPath>> plainPaths =
        ::plainPaths(int(argv.size()), argv.data(), plainFolder);
    QVERIFY(QDir::setCurrent(startedIn));

    QStringList expected;
    for (qsizetype i = 0; i < listed.size(); ++i)
        expected.append(listed.at(i));
    QCOMPARE(handedOver, expected);
    QCOMPARE(plainPaths.has_value(), plain);
    if (plainPaths) {
        QStringList plainOnes;
        for (const PlainPath &path : *plainPaths)
            plainOnes.append(PathBytes::decode(
                QByteArray::fromStdString(std::string(path.folder) + std::string(path.name))));
        QCOMPARE(plainOnes, expected);
    }
}

void TestHandOver::secondStartHandsOver()
{
    m_app->window()->listFiles(commandLinePaths({file(u"Bild 10.jpg"_s)}, QString()));

    QProcess *second =
        start({u"Bild 2.jpg"_s, u"LATIN1"_s, u"file://"_s + m_files.path() + u"/b%C3%A4ume.jpg"_s});
    QVERIFY(ended(second));
    QCOMPARE(second->readAllStandardError(), QByteArray());
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    // The reply came once the window had the files; it lists them a moment later.
    QTRY_COMPARE(
        listed(),
        QStringList({file(u"bäume.jpg"_s), file(u"Bild 2.jpg"_s), file(u"Bild 10.jpg"_s),
                     PathBytes::decode(QFile::encodeName(m_files.path()) + '/' + latin1Name)}));
    QTRY_COMPARE(extensionBox(), u"*"_s);
}

// The paths a later start hands over name what they name to the kernel: a
// ".." after a link leads into the folder of the link's target.
void TestHandOver::secondStartFollowsALink()
{
    QProcess *second =
        start({u"Verweis/../Hafen.png"_s, m_files.path() + u"/Verweis/../Bild 2.jpg"_s});
    QVERIFY(ended(second));
    QCOMPARE(second->readAllStandardError(), QByteArray());
    QCOMPARE(second->exitCode(), 0);
    QTRY_COMPARE(listed(),
                 QStringList({file(u"Ordner/Bild 2.jpg"_s), file(u"Ordner/Hafen.png"_s)}));
}

// Options come before the files and "--" ends them; help, the version and an
// unknown option hand nothing over. Qt's own options are Qt's.
void TestHandOver::commandLineOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");  // how standard output starts
    QTest::addColumn<QByteArray>("error");   // the one line on standard error, if any
    QTest::addColumn<QStringList>("listed"); // "~" stands for the folder of the files

    const QByteArray usage = "Aufruf: taufwerk [OPTION …] [DATEI …]\n";
    const QByteArray unknown = "Taufwerk: „%1“ ist keine Option; Dateien, deren Name mit „-“ "
                               "beginnt, stehen nach „--“ (taufwerk --help zeigt die Optionen).";
    QTest::newRow("--help") << QStringList{u"--help"_s} << true << 0 << usage << QByteArray()
                            << QStringList();
    QTest::newRow("-h") << QStringList{u"-h"_s, u"Hafen.png"_s} << true << 0 << usage
                        << QByteArray() << QStringList();
    QTest::newRow("--help after a file") << QStringList{u"Hafen.png"_s, u"--help"_s} << true << 0
                                         << usage << QByteArray() << QStringList();
    QTest::newRow("--help without a display")
        << QStringList{u"--help"_s} << false << 0 << usage << QByteArray() << QStringList();
    QTest::newRow("--version") << QStringList{u"--version"_s} << false << 0
                               << QByteArray("Taufwerk 1.0.0.16\n") << QByteArray()
                               << QStringList();
    QTest::newRow("an unknown option")
        << QStringList{u"-x"_s, u"Hafen.png"_s} << true << 2 << QByteArray()
        << QByteArray(unknown).replace("%1", "-x") << QStringList();
    QTest::newRow("an unknown option after a file")
        << QStringList{u"Hafen.png"_s, u"--verbose"_s} << true << 2 << QByteArray()
        << QByteArray(unknown).replace("%1", "--verbose") << QStringList();
    QTest::newRow("a lone dash") << QStringList{u"-"_s} << true << 2 << QByteArray()
                                 << QByteArray(unknown).replace("%1", "-") << QStringList();
    QTest::newRow("names after --")
        << QStringList{u"Hafen.png"_s, u"--"_s, u"--help"_s, u"-x"_s, u"--"_s} << true << 0
        << QByteArray() << QByteArray()
        << QStringList{u"~/--"_s, u"~/--help"_s, u"~/-x"_s, u"~/Hafen.png"_s};
    QTest::newRow("files without a display")
        << QStringList{u"Hafen.png"_s, u"--"_s, u"-x"_s} << false << 0 << QByteArray()
        << QByteArray() << QStringList{u"~/-x"_s, u"~/Hafen.png"_s};
    QTest::newRow("Qt's own options")
        << QStringList{u"-style"_s, u"fusion"_s, u"-platform"_s, u"offscreen"_s, u"Hafen.png"_s}
        << true << 0 << QByteArray() << QByteArray() << QStringList{u"~/Hafen.png"_s};
    // As a shell spells "taufwerk *" in a folder holding a file named "-style":
    // Qt takes no option after the first file name, nor the name after it.
    QTest::newRow("Qt's options after a file are names")
        << QStringList{u"Hafen.png"_s, u"-style"_s, u"b"_s} << true << 0 << QByteArray()
        << QByteArray() << QStringList{u"~/-style"_s, u"~/b"_s, u"~/Hafen.png"_s};
    QTest::newRow("Qt's options and files after them")
        << QStringList{u"-style=fusion"_s, u"--reverse"_s, u"Hafen.png"_s, u"-platform"_s,
                       u"-reverse"_s}
        << true << 0 << QByteArray() << QByteArray()
        << QStringList{u"~/-platform"_s, u"~/-reverse"_s, u"~/Hafen.png"_s};
    QTest::newRow("an unknown option after Qt's, after a file")
        << QStringList{u"Hafen.png"_s, u"-platform"_s, u"-x"_s} << true << 2 << QByteArray()
        << QByteArray(unknown).replace("%1", "-x") << QStringList();
    QTest::newRow("Qt's options after -- are names")
        << QStringList{u"--"_s, u"-reverse"_s, u"-style"_s, u"fusion"_s} << true << 0
        << QByteArray() << QByteArray()
        << QStringList{u"~/-reverse"_s, u"~/-style"_s, u"~/fusion"_s};
}

void TestHandOver::commandLineOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);
    QFETCH(QStringList, listed);
    listed.replaceInStrings(u"~"_s, m_files.path());

    QProcess *second = start(arguments, display);
    QVERIFY(ended(second));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), exitCode);
    const QByteArray standardOutput = second->readAllStandardOutput();
    QVERIFY2(output.isEmpty() ? standardOutput.isEmpty() : standardOutput.startsWith(output),
             standardOutput.constData());
    QCOMPARE(second->readAllStandardError(), error.isEmpty() ? error : error + '\n');
    QTRY_COMPARE(this->listed(), listed);
}

void TestHandOver::startWithoutFilesChangesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("only a URL of no local file") << QStringList{u"http://example.com/a.jpg"_s};
}

void TestHandOver::startWithoutFilesChangesNothing()
{
    QFETCH(QStringList, arguments);
    m_app->window()->listFiles(commandLinePaths({file(u"Hafen.png"_s)}, QString()));
    QSignalSpy rows(m_app->model(), &QAbstractItemModel::rowsInserted);

    QProcess *second = start(arguments);
    QVERIFY(ended(second));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(second->readAllStandardError(), QByteArray());
    QCOMPARE(listed(), QStringList{file(u"Hafen.png"_s)});
    QCOMPARE(extensionBox(), u"png"_s);
    QCOMPARE(rows.size(), 0);
}

void TestHandOver::handOverByHand(const QString &name)
{
    const QByteArray path = PathBytes::encode(file(name));
    QCOMPARE(sendAndWait(HandOverMessage::encode({path})), HandOverMessage::reply().toByteArray());
}

void TestHandOver::malformedMessageIsIgnored_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = HandOverMessage::encode({PathBytes::encode(file(u"Hafen.png"_s))});
    QTest::newRow("garbage") << QByteArray("\x00\xff GET / HTTP/1.1\r\n\r\n", 21);
    QTest::newRow("wrong magic") << u"Tauwerk!"_s.toLatin1() + good.sliced(8);
    QTest::newRow("truncated") << good.chopped(1);
    QByteArray oversized = good;
    oversized[12] = '\x7f'; // announces far more than the maximum
    QTest::newRow("oversized") << oversized;
    QByteArray countMismatch = good;
    countMismatch[23] = '\x02'; // after the header and an empty token
    QTest::newRow("count mismatch") << countMismatch;
    QTest::newRow("a relative path") << HandOverMessage::encode({"Hafen.png"});
}

void TestHandOver::malformedMessageIsIgnored()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(sendAndWait(bytes), QByteArray()); // hung up without a word

    // The window goes on taking files, and only those.
    handOverByHand(u"Bild 2.jpg"_s);
    QTRY_COMPARE(listed(), QStringList{file(u"Bild 2.jpg"_s)});
    QTRY_COMPARE(extensionBox(), u"jpg"_s);
}

void TestHandOver::windowComesForward_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("without a token") << QByteArray();
    QTest::newRow("with a startup id") << QByteArray("pcmanfm-42-host-taufwerk-0_TIME1000");
}

// Files handed over while another window has the focus: the window comes to
// the front and becomes active, so the user sees them arrive.
void TestHandOver::windowComesForward()
{
    QFETCH(QByteArray, token);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!m_app->window()->isActiveWindow());

    const QByteArray path = PathBytes::encode(file(u"Hafen.png"_s));
    QCOMPARE(sendAndWait(HandOverMessage::encode({path}, token)),
             HandOverMessage::reply().toByteArray());
    QTRY_VERIFY(m_app->window()->isActiveWindow());
    QTRY_COMPARE(listed(), QStringList{file(u"Hafen.png"_s)});
}

void TestHandOver::silentSenderBlocksNothing()
{
    QLocalSocket silent;
    silent.connectToServer(HandOverServer::name());
    QVERIFY(silent.waitForConnected(5000));
    silent.write(HandOverMessage::encode({"/x"}).first(10)); // and nothing more

    handOverByHand(u"Bild 2.jpg"_s);
    QTRY_COMPARE(listed(), QStringList{file(u"Bild 2.jpg"_s)});
}

// However many connections keep silent, and for however long, a real start
// gets its files through: the oldest silent one makes room.
void TestHandOver::idleConnectionsBlockNoStart()
{
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(HandOverServer::name());
        QVERIFY(silent.back()->waitForConnected(5000));
    }
    QProcess *second = start({u"Hafen.png"_s});
    QVERIFY(ended(second));
    QCOMPARE(second->readAllStandardError(), QByteArray());
    QCOMPARE(second->exitCode(), 0);
    QTRY_COMPARE(listed(), QStringList{file(u"Hafen.png"_s)});
}

// A bad entry among good ones is left out before the hand-over, as a first
// start leaves it out: the running window gets the others.
void TestHandOver::badEntryIsLeftOutOfTheHandOver()
{
    QProcess *second = start({u"Hafen.png"_s, u"file://"_s + m_files.path() + u"/a%00b"_s});
    QVERIFY(ended(second));
    QCOMPARE(second->readAllStandardError(), QByteArray());
    QCOMPARE(second->exitCode(), 0);
    QTRY_COMPARE(listed(), QStringList{file(u"Hafen.png"_s)});
}

// A message's paths are cleaned as a drop's are.
void TestHandOver::handedOverPathsAreCleaned()
{
    const QByteArray folder = PathBytes::encode(m_files.path());
    const QByteArray message = HandOverMessage::encode(
        {folder + "/Ordner/../Hafen.png", folder + "/Ordner/", folder + "//./Bild 2.jpg"});
    QCOMPARE(sendAndWait(message), HandOverMessage::reply().toByteArray());
    QTRY_COMPARE(listed(),
                 (QStringList{file(u"Bild 2.jpg"_s), file(u"Hafen.png"_s), file(u"Ordner"_s)}));
}

// A message of many paths is read a part at a time, away from the window:
// a short one that came while it was read is listed before it.
void TestHandOver::longMessageHoldsNothingUp()
{
    QList<QByteArray> many;
    for (int i = 0; i < 100000; ++i)
        many.append("/t/" + QByteArray::number(i));
    const QByteArray one = PathBytes::encode(file(u"Hafen.png"_s));
    // The short message is whole long before the long one's paths are read.
    QLocalSocket longSender, shortSender;
    for (auto [socket, message] : {std::pair(&longSender, HandOverMessage::encode(many)),
                                   std::pair(&shortSender, HandOverMessage::encode({one}))}) {
        socket->connectToServer(HandOverServer::name());
        QVERIFY(socket->waitForConnected(5000));
        socket->write(message);
        QVERIFY(socket->waitForBytesWritten(5000));
    }
    QSignalSpy inserted(m_app->model(), &QAbstractItemModel::rowsInserted);
    QTRY_COMPARE(m_app->model()->size(), many.size() + 1);
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.first().at(2).toInt(), 0); // the short one's single row came first
}

void TestHandOver::filesWaitForAModalDialog()
{
    QDialog question(m_app->window());
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    QVERIFY(QTest::qWaitForWindowExposed(&question));

    handOverByHand(u"Bild 2.jpg"_s);
    QCOMPARE(listed(), QStringList());
    question.close();
    QTRY_COMPARE(listed(), QStringList{file(u"Bild 2.jpg"_s)});
}

// A crashed instance leaves its socket behind; the next one listens all the
// same, where only its user can connect.
void TestHandOver::leftoverSocketIsReplaced()
{
    m_app.reset();
    const QByteArray name = QFile::encodeName(HandOverServer::name());
    QVERIFY(!QFile::exists(HandOverServer::name()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFile::exists(HandOverServer::name()));

    init();
    struct stat socket;
    QCOMPARE(::stat(name.constData(), &socket), 0);
    QVERIFY(S_ISSOCK(socket.st_mode));
    QCOMPARE(socket.st_mode & 077, 0u);
    handOverByHand(u"Hafen.png"_s);
    QTRY_COMPARE(listed(), QStringList{file(u"Hafen.png"_s)});
}

// The lock is held, but nobody listens: the start says so and ends.
void TestHandOver::failedHandOverSaysSo()
{
    m_app.reset();
    QProcess *second = start({u"Hafen.png"_s});
    QVERIFY(ended(second));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);
    const QList<QByteArray> lines = second->readAllStandardError().split('\n');
    QCOMPARE(lines.size(), 2); // one line and its end
    QVERIFY2(
        lines[0].startsWith("Taufwerk: Die Dateien ließen sich nicht an das laufende "
                            "Taufwerk übergeben. Das laufende Taufwerk nimmt keine Dateien an"),
        lines[0].constData());
}

// A Taufwerk that takes the whole message and hangs up without a word: the
// start says so and ends, having sent it once, so no file can be listed twice.
void TestHandOver::unansweredHandOverSaysSoOnce()
{
    m_app.reset();
    QLocalServer silent;
    QLocalServer::removeServer(HandOverServer::name());
    QVERIFY(silent.listen(HandOverServer::name()));
    int messages = 0;
    connect(&silent, &QLocalServer::newConnection, this, [&] {
        while (QLocalSocket *socket = silent.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, socket, [&messages, socket] {
                const qsizetype size =
                    HandOverMessage::announcedSize(socket->peek(HandOverMessage::headerSize));
                if (size > 0 && socket->bytesAvailable() >= size) {
                    ++messages;
                    socket->readAll();
                    socket->disconnectFromServer();
                }
            });
        }
    });
    QProcess *second = start({u"Hafen.png"_s, u"Bild 2.jpg"_s});
    QVERIFY(ended(second));
    QCOMPARE(second->exitCode(), 1);
    QCOMPARE(second->readAllStandardError(),
             QByteArray("Taufwerk: Die Dateien ließen sich nicht an das laufende Taufwerk "
                        "übergeben. Das laufende Taufwerk hat die Dateien nicht angenommen.\n"));
    QCOMPARE(messages, 1);
}

QTEST_MAIN(TestHandOver)
// The program loads its window from a library beside it, or where the
// package puts it; without one it says so, and never shows half a window.
void TestHandOver::missingWindowLibrarySaysSo()
{
    QTemporaryDir alone;
    QVERIFY(alone.isValid());
    const QString program = alone.filePath(u"taufwerk"_s);
    QVERIFY(QFile::copy(QString::fromUtf8(TAUFWERK_EXECUTABLE), program));
    QTemporaryDir runtime; // where no Taufwerk runs
    QVERIFY(runtime.isValid());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    process.start(program, {file(u"Hafen.png"_s)});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(
        process.readAllStandardError().startsWith("Taufwerk: Das Fenster lässt sich nicht laden: "),
        "no word on standard error");
}

// A start with plain files alone hands them over before it loads Qt: it
// needs no window library for it. Anything else is read the Qt way, which
// needs the library.
void TestHandOver::plainFilesNeedNoLibrary_data()
{
    QTest::addColumn<QStringList>("arguments"); // "~" stands for the folder of the files
    QTest::addColumn<QStringList>("listed");    // empty: the start needs the library

    QTest::newRow("absolute paths") << QStringList{u"~/Hafen.png"_s, u"~/bäume.jpg"_s}
                                    << QStringList{u"~/bäume.jpg"_s, u"~/Hafen.png"_s};
    QTest::newRow("relative names, a name that is not UTF-8 and --")
        << QStringList{u"Hafen.png"_s, u"LATIN1"_s, u"--"_s, u"-x"_s}
        << QStringList{u"~/-x"_s, u"~/caf"_s + QChar(0xdce9) + u".txt"_s, u"~/Hafen.png"_s};
    QTest::newRow("a path to clean")
        << QStringList{u"Hafen.png"_s, u"Ordner/../Bild 2.jpg"_s} << QStringList();
    QTest::newRow("a URL") << QStringList{u"file://~/Hafen.png"_s} << QStringList();
    QTest::newRow("an option") << QStringList{u"--version"_s} << QStringList();
}

void TestHandOver::plainFilesNeedNoLibrary()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, listed);
    arguments.replaceInStrings(u"~"_s, m_files.path());
    listed.replaceInStrings(u"~"_s, m_files.path());
    QTemporaryDir alone;
    QVERIFY(alone.isValid());
    const QString program = alone.filePath(u"taufwerk"_s);
    QVERIFY(QFile::copy(QString::fromUtf8(TAUFWERK_EXECUTABLE), program));

    QProcess *second = start(arguments, true, program);
    QVERIFY(ended(second));
    const QByteArray error = second->readAllStandardError();
    if (listed.isEmpty()) {
        QCOMPARE(second->exitCode(), 1);
        QVERIFY2(error.startsWith("Taufwerk: Das Fenster lässt sich nicht laden: "),
                 error.constData());
        QVERIFY(this->listed().isEmpty());
    } else {
        QCOMPARE(error, QByteArray());
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE(this->listed(), listed);
    }
}

#include "tst_handover.moc"

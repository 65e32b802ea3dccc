// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/desktopshell.h"
#include "export/exportfile.h"
#include "export/exportlocation.h"
#include "export/listexport.h"
#include "files.h"
#include "kernelrefusal.h"
#include "mainwindowfixture.h"
#include "privatemount.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

using TestSupport::contentsOf;
using TestSupport::writeFile;

namespace {

// Every failure box names the folder the list was to go into, below its text.
QString inFolder(const QString &folder)
{
    return u"Ordner: "_s + folder;
}

QString generalFailure(int number, const QString &folder)
{
    return u"Fehler in <Export>\n\nNummer :"_s + QString::number(number) + u" - "_s +
           Failure::ofNative(number).text + u"\n\n"_s + inFolder(folder);
}

bool systemEncodingIsUtf8()
{
    QStringEncoder encoder(QStringConverter::System);
    return QByteArray(encoder(u"Ä😀")) == u"Ä😀"_s.toUtf8();
}

// Another process that holds the file locked, as an editor does, until it
// is destroyed.
class LockHolder {
public:
    enum Kind { Fcntl, Flock };

    LockHolder(const QString &path, Kind kind)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            holdLock(name.constData(), kind, ready[1]);
        }
        ::close(ready[1]);
        char locked = 0;
        m_locked = m_pid > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 1;
        ::close(ready[0]);
    }
    ~LockHolder()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    bool isLocked() const { return m_locked; }

private:
    // In the child: only calls that are safe after fork.
    [[noreturn]] static void holdLock(const char *name, Kind kind, int ready)
    {
        const int fd = ::open(name, O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const bool locked = fd >= 0 && (kind == Fcntl ? ::fcntl(fd, F_SETLK, &lock) == 0
                                                      : ::flock(fd, LOCK_EX | LOCK_NB) == 0);
        const char answer = locked ? 1 : 0;
        if (::write(ready, &answer, 1) == 1 && locked)
            ::pause();
        ::_exit(0);
    }

    pid_t m_pid = -1;
    bool m_locked = false;
};

// Files may grow no larger than limit until this is destroyed; writing past it
// fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit reduced = m_old;
        reduced.rlim_cur = limit;
        m_set = ::setrlimit(RLIMIT_FSIZE, &reduced) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old = {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

} // namespace

// The export through the real window, into real files in a temporary directory.
class TestListExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void contents_data();
    void contents();
    void existingFile_data();
    void existingFile();
    void symlinkNamedLikeExportFile_data();
    void symlinkNamedLikeExportFile();
    void secondExportAsksAgain();
    void failedWriteKeepsOldFile();
    void failedReplaceLeavesWhatStands();
    void lockedByAnotherProcess_data();
    void lockedByAnotherProcess();
    void systemNumberOfAFileHeldOpen();
    void unwritableDirectory();
    void directoryNamedLikeExportFile();
    void specialFileNamedLikeExportFile_data();
    void specialFileNamedLikeExportFile();
    void lineBreakInName_data();
    void lineBreakInName();
    void replacedFileKeepsOnlyReadAndWriteBits_data();
    void replacedFileKeepsOnlyReadAndWriteBits();
    void missingDirectoryIsMade();
    void longListInPieces();
    void longListOnTwoThreads_data();
    void longListOnTwoThreads();
    void directoryChoice();
    void installedProgram_data();
    void installedProgram();
    void promptIsPlainText();
    void exportFolderDecidedOnce();

private:
    void fill(const QStringList &names);
    void exportList() { m_app->click(Control::ExportButton); }
    bool openListEnabled() const { return m_app->button(Control::OpenListButton)->isEnabled(); }
    // The export directory, which holds nothing else.
    QString inDirectory(const QString &name) const
    {
        return QDir(m_app->exportDirectory()).filePath(name);
    }
    QStringList directoryEntries() const
    {
        return QDir(m_app->exportDirectory())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString exportPath() const { return m_app->exportPath(); }
    QString replacePrompt() const
    {
        return u"Die Datei "_s + exportPath() +
               u" ist bereits vorhanden.\nMöchten Sie die Datei überschreiben?"_s;
    }
    QList<TestSupport::RecordingPrompt::Asked> &asked() { return m_app->prompt().asked; }

    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
};

void TestListExport::init()
{
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(m_app->show());
}

void TestListExport::cleanup()
{
    m_app.reset();
}

// The preview shows the dropped file names; that is what gets exported.
void TestListExport::fill(const QStringList &names)
{
    if (names.isEmpty())
        return;
    QStringList paths;
    for (const QString &name : names)
        paths.append(u"/ablage/"_s + name);
    QVERIFY(m_app->drop(paths));
}

void TestListExport::contents_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("three rows: 21 bytes") << QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}
                                          << QByteArray("a.txt\r\nb.txt\r\nc.txt\r\n");
    QTest::newRow("empty list: 0 bytes") << QStringList{} << QByteArray();
    QTest::newRow("error marker as it stands")
        << QStringList{u"Bild_-error-.jpg"_s} << QByteArray("Bild_-error-.jpg\r\n");
    // A reader would take a list starting so for a document: the first row
    // gets an apostrophe before it, nothing else changes.
    QTest::newRow("a first name that reads as a document")
        << QStringList{u"{\\rtf1 Brief.txt"_s} << QByteArray("'{\\rtf1 Brief.txt\r\n");
    QTest::newRow("the same after blanks, in capitals")
        << QStringList{u"  {\\RTF x.txt"_s} << QByteArray("'  {\\RTF x.txt\r\n");
    QTest::newRow("a brace but no document")
        << QStringList{u"{rtf}.txt"_s} << QByteArray("{rtf}.txt\r\n");
    QTest::newRow("non-ASCII in the locale's encoding")
        << QStringList{u"Ärger über Öl – 日本 😀.txt"_s}
        << (u"Ärger über Öl – 日本 😀.txt"_s.toUtf8() + "\r\n");
}

void TestListExport::contents()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArray, expected);
    if (!systemEncodingIsUtf8())
        QSKIP("the expected bytes are UTF-8; this system's encoding is another");
    fill(names);
    QVERIFY(!openListEnabled());
    exportList();
    QVERIFY(asked().isEmpty());
    QCOMPARE(contentsOf(exportPath()), expected);
    QVERIFY(openListEnabled());
    QCOMPARE(directoryEntries(), QStringList{u"dateiliste.rtf"_s}); // no temporary file left behind
}

void TestListExport::existingFile_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("enabled");
    const QByteArray old(300, 'x');
    QTest::newRow("Yes replaces a longer file") << true << QByteArray("a.txt\r\n") << true;
    QTest::newRow("No leaves it") << false << old << false;
}

void TestListExport::existingFile()
{
    QFETCH(bool, answer);
    QFETCH(QByteArray, expected);
    QFETCH(bool, enabled);
    QVERIFY(writeFile(exportPath(), QByteArray(300, 'x')));
    fill({u"a.txt"_s});
    m_app->prompt().answers = {answer};
    exportList();
    QCOMPARE(asked().size(), 1);
    QCOMPARE(asked()[0].text, replacePrompt());
    QCOMPARE(asked()[0].kind, MessageKind::Question);
    QCOMPARE(contentsOf(exportPath()), expected);
    QCOMPARE(openListEnabled(), enabled);
}

// A link named like the export file is an existing export file: "Ja" puts
// the new list in the link's place, and whatever it pointed to stays as it was.
void TestListExport::symlinkNamedLikeExportFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("answer");
    QTest::newRow("link to a file, Yes") << u"anderswo/wichtig.txt"_s << true;
    QTest::newRow("link to a file, No") << u"anderswo/wichtig.txt"_s << false;
    QTest::newRow("dangling link, Yes") << u"anderswo/fehlt.txt"_s << true;
    QTest::newRow("dangling link, No") << u"anderswo/fehlt.txt"_s << false;
    QTest::newRow("link to a directory, Yes") << u"anderswo"_s << true;
}

void TestListExport::symlinkNamedLikeExportFile()
{
    QFETCH(QString, target);
    QFETCH(bool, answer);
    QVERIFY(QDir(m_app->exportDirectory()).mkdir(u"anderswo"_s));
    QVERIFY(writeFile(inDirectory(u"anderswo/wichtig.txt"_s), "gehört jemand anderem"));
    const QString linkTarget = inDirectory(target);
    QVERIFY(QFile::link(linkTarget, exportPath()));
    fill({u"a.txt"_s});
    m_app->prompt().answers = {answer};
    exportList();
    QCOMPARE(asked().size(), 1);
    QCOMPARE(asked()[0].text, replacePrompt());
    QCOMPARE(contentsOf(inDirectory(u"anderswo/wichtig.txt"_s)),
             QByteArray("gehört jemand anderem"));
    QCOMPARE(QDir(inDirectory(u"anderswo"_s))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"wichtig.txt"_s});
    const QFileInfo exported(exportPath());
    if (!answer) {
        QCOMPARE(exported.symLinkTarget(), linkTarget);
        QVERIFY(!openListEnabled());
        return;
    }
    QVERIFY(!exported.isSymLink());
    QCOMPARE(contentsOf(exportPath()), QByteArray("a.txt\r\n"));
    QVERIFY(openListEnabled());
    QCOMPARE(directoryEntries(), (QStringList{u"anderswo"_s, u"dateiliste.rtf"_s}));
}

void TestListExport::secondExportAsksAgain()
{
    fill({u"a.txt"_s});
    exportList();
    QVERIFY(asked().isEmpty());
    fill({u"b.txt"_s});
    exportList();
    QCOMPARE(asked().size(), 1);
    QCOMPARE(asked()[0].text, replacePrompt());
    QCOMPARE(asked()[0].kind, MessageKind::Question);
    QCOMPARE(contentsOf(exportPath()), QByteArray("a.txt\r\nb.txt\r\n"));
}

// A failure while writing leaves the old file whole and the button as it was.
void TestListExport::failedWriteKeepsOldFile()
{
    QVERIFY(writeFile(exportPath(), "alte Liste\r\n"));
    QStringList names;
    for (int i = 0; i < 5000; ++i)
        names.append(u"Urlaubsbild %1.jpg"_s.arg(i, 5, 10, QChar(u'0')));
    fill(names);
    {
        FileSizeLimit limit(64 * 1024);
        if (!limit.isSet())
            QSKIP("the file size limit cannot be lowered here");
        exportList();
    }
    QCOMPARE(asked().size(), 2);
    QCOMPARE(asked()[1].text, generalFailure(EFBIG, m_app->exportDirectory()));
    QCOMPARE(asked()[1].kind, MessageKind::Error);
    QCOMPARE(contentsOf(exportPath()), QByteArray("alte Liste\r\n"));
    QVERIFY(!openListEnabled());
    QCOMPARE(directoryEntries(), QStringList{u"dateiliste.rtf"_s});
}

// The last step, putting the new file in place, fails as well with the
// system's number, and leaves no temporary file behind.
void TestListExport::failedReplaceLeavesWhatStands()
{
    ExportFile file(exportPath());
    QVERIFY(!file.open());
    QVERIFY(!file.writeLine([](QString &line) { line += u"a.txt"; }));
    // Something else takes the name while the list is being written.
    QVERIFY(QDir(m_app->exportDirectory()).mkdir(u"dateiliste.rtf"_s));
    QVERIFY(writeFile(exportPath() + u"/inhalt.txt"_s, "bleibt"));
    const std::optional<Failure> failure = file.commit();
    QVERIFY(failure);
    QCOMPARE(failure->error, SystemError::native(EISDIR)); // the system's number, told as such
    QCOMPARE(failure->text, Failure::ofNative(EISDIR).text);
    QCOMPARE(contentsOf(exportPath() + u"/inhalt.txt"_s), QByteArray("bleibt"));
    QCOMPARE(directoryEntries(), QStringList{u"dateiliste.rtf"_s});
}

void TestListExport::lockedByAnotherProcess_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("exportedBefore");
    QTest::newRow("fcntl lock") << int(LockHolder::Fcntl) << false;
    QTest::newRow("flock lock, after an export") << int(LockHolder::Flock) << true;
}

void TestListExport::lockedByAnotherProcess()
{
    QFETCH(int, kind);
    QFETCH(bool, exportedBefore);
    QVERIFY(writeFile(exportPath(), "alte Liste\r\n"));
    if (exportedBefore) {
        exportList();
        asked().clear();
    }
    const QByteArray before = contentsOf(exportPath());
    fill({u"a.txt"_s});
    LockHolder holder(exportPath(), LockHolder::Kind(kind));
    QVERIFY(holder.isLocked());
    exportList();
    QCOMPARE(asked().size(), 2); // the question, answered Yes, then the failure
    QCOMPARE(asked()[1].text,
             u"Die Datei ist bereits geöffnet!\n\n"
             u"Bitte schliessen Sie die Datei, bevor Sie sie überschreiben.\n\n"_s +
                 inFolder(m_app->exportDirectory()));
    QCOMPARE(asked()[1].kind, MessageKind::Error);
    QCOMPARE(contentsOf(exportPath()), before);
    QCOMPARE(openListEnabled(), exportedBefore);
}

// The number the message for a file held open once had, 70, is an errno too:
// ECOMM, which a network share gives when its server stops answering. The
// system's number is told as such, in the general message.
void TestListExport::systemNumberOfAFileHeldOpen()
{
    QVERIFY(writeFile(exportPath(), "alte Liste\r\n"));
    TestSupport::RecordingPrompt prompt;
    bool filtered = false;
    bool written = false;
    std::thread([&] {
        filtered = refuseCallInThisThread(__NR_fdatasync, ECOMM);
        if (filtered)
            written = ListExport(prompt).write(exportPath(), 1,
                                               [](qsizetype, QString &line) { line += u"a.txt"; });
    }).join();
    if (!filtered)
        QSKIP("no seccomp filters here");
    QVERIFY(!written);
    QCOMPARE(prompt.asked.size(), 2); // the question, answered Yes, then the failure
    QCOMPARE(prompt.asked[1].text, generalFailure(ECOMM, m_app->exportDirectory()));
    QVERIFY(prompt.asked[1].text.contains(u"Nummer :%1 - "_s.arg(ECOMM)));
    QCOMPARE(contentsOf(exportPath()), QByteArray("alte Liste\r\n"));
    QCOMPARE(directoryEntries(), QStringList{u"dateiliste.rtf"_s});
}

// Permission bits do not stop root, a file where a directory should be stops
// everybody.
void TestListExport::unwritableDirectory()
{
    QVERIFY(writeFile(inDirectory(u"Ablage"_s), "kein Ordner"));
    m_app->window()->setExportDirectory(
        QDir::toNativeSeparators(inDirectory(u"Ablage/Taufwerk"_s)));
    fill({u"a.txt"_s});
    exportList();
    QCOMPARE(asked().size(), 1);
    QCOMPARE(asked()[0].text,
             generalFailure(ENOTDIR, QDir::toNativeSeparators(inDirectory(u"Ablage/Taufwerk"_s))));
    QCOMPARE(asked()[0].kind, MessageKind::Error);
    QVERIFY(!openListEnabled());
    QCOMPARE(contentsOf(inDirectory(u"Ablage"_s)), QByteArray("kein Ordner"));
}

// A directory is no export file: nothing is asked, and it is not harmed.
void TestListExport::directoryNamedLikeExportFile()
{
    QVERIFY(QDir(m_app->exportDirectory()).mkdir(u"dateiliste.rtf"_s));
    QVERIFY(writeFile(exportPath() + u"/inhalt.txt"_s, "bleibt"));
    fill({u"a.txt"_s});
    exportList();
    QCOMPARE(asked().size(), 1);
    QCOMPARE(asked()[0].text, generalFailure(EISDIR, m_app->exportDirectory()));
    QCOMPARE(asked()[0].kind, MessageKind::Error);
    QCOMPARE(contentsOf(exportPath() + u"/inhalt.txt"_s), QByteArray("bleibt"));
    QVERIFY(!openListEnabled());
}

void TestListExport::specialFileNamedLikeExportFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("answer");
    QTest::newRow("FIFO, Yes") << u"fifo"_s << true;
    QTest::newRow("FIFO, No") << u"fifo"_s << false;
    QTest::newRow("socket, Yes") << u"socket"_s << true;
}

// A FIFO or a socket under the name belongs to another program: the user is
// asked as for a file, and even "Ja" leaves it where it is, with a message.
// Nothing ever opens it, so nothing waits for a writer.
void TestListExport::specialFileNamedLikeExportFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, answer);
    const QByteArray path = QFile::encodeName(exportPath());
    if (kind == u"fifo"_s) {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }
    fill({u"a.txt"_s});
    m_app->prompt().answers = {answer};
    exportList();
    QCOMPARE(asked().size(), answer ? 2 : 1);
    QCOMPARE(asked()[0].text, replacePrompt());
    if (answer) {
        QCOMPARE(asked()[1].text,
                 u"Fehler in <Export>\n\n"_s + exportPath() +
                     u" ist keine gewöhnliche Datei und wird nicht ersetzt.\n\n"_s +
                     inFolder(m_app->exportDirectory()));
        QCOMPARE(asked()[1].kind, MessageKind::Error);
    }
    struct stat standing;
    QCOMPARE(::lstat(path.constData(), &standing), 0);
    QVERIFY(kind == u"fifo"_s ? S_ISFIFO(standing.st_mode) : S_ISSOCK(standing.st_mode));
    QCOMPARE(directoryEntries(), QStringList()); // no temporary file left behind
    QVERIFY(!openListEnabled());
}

void TestListExport::lineBreakInName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");
    QTest::newRow("CR LF, new file") << u"c\r\nd.txt"_s << false;
    QTest::newRow("LF, over an old file") << u"c\nd.txt"_s << true;
    QTest::newRow("CR, over an old file") << u"c\rd.txt"_s << true;
    // Many readers break the line at these as well.
    QTest::newRow("vertical tab") << u"c\vd.txt"_s << true;
    QTest::newRow("form feed") << u"c\fd.txt"_s << false;
    QTest::newRow("line separator") << u"c\u2028d.txt"_s << true;
    QTest::newRow("paragraph separator") << u"c\u2029d.txt"_s << false;
}

// A name with a line break would read as two rows: nothing is written, the
// old list stays, and the message names the row.
void TestListExport::lineBreakInName()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    if (existing)
        writeFile(exportPath(), "alte Liste\r\n");
    fill({u"a.txt"_s, name, u"e.txt"_s});
    exportList();
    const QString failure = u"Fehler in <Export>\n\nDer neue Name in Zeile 2 enthält einen "
                            u"Zeilenumbruch und passt in keine Zeile der Liste. Es wurde nichts "
                            u"geschrieben.\n\n"_s +
                            inFolder(m_app->exportDirectory());
    QCOMPARE(asked().size(), existing ? 2 : 1);
    QCOMPARE(asked().last().text, failure);
    QCOMPARE(asked().last().kind, MessageKind::Error);
    QCOMPARE(contentsOf(exportPath()), existing ? QByteArray("alte Liste\r\n") : "<missing>");
    QCOMPARE(directoryEntries(),
             existing ? QStringList{u"dateiliste.rtf"_s} : QStringList()); // no temporary file
    QVERIFY(!openListEnabled());
}

void TestListExport::replacedFileKeepsOnlyReadAndWriteBits_data()
{
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<int>("newMode");
    QTest::newRow("private") << 0600 << 0600;
    QTest::newRow("shared with the group") << 0664 << 0664;
    QTest::newRow("set-user-ID, set-group-ID and executable") << 06755 << 0644;
    QTest::newRow("sticky and executable for all") << 01777 << 0666;
}

// The new list takes the old file's read and write bits, and nothing else.
void TestListExport::replacedFileKeepsOnlyReadAndWriteBits()
{
    QFETCH(int, oldMode);
    QFETCH(int, newMode);
    writeFile(exportPath(), "alte Liste\r\n");
    const QByteArray path = QFile::encodeName(exportPath());
    QCOMPARE(::chmod(path.constData(), mode_t(oldMode)), 0);
    fill({u"a.txt"_s});
    exportList();
    QCOMPARE(contentsOf(exportPath()), QByteArray("a.txt\r\n"));
    struct stat replaced;
    QCOMPARE(::lstat(path.constData(), &replaced), 0);
    QCOMPARE(int(replaced.st_mode & 07777), newMode);
}

// The user's data folder does not exist before the first export into it.
void TestListExport::missingDirectoryIsMade()
{
    const QString folder = inDirectory(u"daten/Taufwerk"_s);
    m_app->window()->setExportDirectory(QDir::toNativeSeparators(folder));
    fill({u"a.txt"_s});
    exportList();
    QVERIFY(asked().isEmpty());
    QCOMPARE(contentsOf(folder + u"/dateiliste.rtf"_s), QByteArray("a.txt\r\n"));
}

// Lines are written in pieces; none may be lost or split at their seams.
void TestListExport::longListInPieces()
{
    if (!systemEncodingIsUtf8())
        QSKIP("the expected bytes are UTF-8; this system's encoding is another");
    QString rows;
    ExportFile file(exportPath());
    std::optional<Failure> failure = file.open();
    for (int i = 0; i < 150000 && !failure; ++i) {
        const QString row = u"Bild_%1_ä😀.jpg"_s.arg(i, 6, 10, QChar(u'0'));
        failure = file.writeLine([&](QString &line) { line += row; });
        rows += row + u"\r\n"_s;
    }
    QVERIFY(!failure);
    QVERIFY(!file.commit());
    const QByteArray expected = rows.toUtf8();
    QVERIFY(expected.size() > 3 * 1024 * 1024);
    QCOMPARE(contentsOf(exportPath()), expected);
}

void TestListExport::longListOnTwoThreads_data()
{
    QTest::addColumn<QList<qsizetype>>("breaks"); // rows, counted from 1, with a line break
    QTest::addColumn<qsizetype>("toldRow");       // the row the message names; 0: written
    QTest::newRow("written whole") << QList<qsizetype>{} << qsizetype(0);
    QTest::newRow("break in the first half") << QList<qsizetype>{3} << qsizetype(3);
    QTest::newRow("break in the later half") << QList<qsizetype>{40000} << qsizetype(40000);
    QTest::newRow("breaks in both halves") << QList<qsizetype>{45000, 7} << qsizetype(7);
    QTest::newRow("break in the last row") << QList<qsizetype>{50000} << qsizetype(50000);
}

// A long list is put together by two threads: the lines keep their order
// across the seam, and the first row that fails is the one the user hears of.
void TestListExport::longListOnTwoThreads()
{
    QFETCH(QList<qsizetype>, breaks);
    QFETCH(qsizetype, toldRow);
    if (!systemEncodingIsUtf8())
        QSKIP("the expected bytes are UTF-8; this system's encoding is another");
    QStringList names;
    QString rows;
    for (qsizetype row = 1; row <= 50000; ++row) {
        QString name = u"Bild_%1_ä😀.jpg"_s.arg(row);
        if (breaks.contains(row))
            name.insert(5, u'\n');
        names.append(name);
        rows += name + u"\r\n"_s;
    }
    writeFile(exportPath(), "alte Liste\r\n");
    TestSupport::RecordingPrompt prompt;
    const bool written = ListExport(prompt).write(
        exportPath(), names.size(),
        [&names = std::as_const(names)](qsizetype row, QString &line) { line += names.at(row); });
    QCOMPARE(written, toldRow == 0);
    QCOMPARE(contentsOf(exportPath()), written ? rows.toUtf8() : QByteArray("alte Liste\r\n"));
    QCOMPARE(directoryEntries(), QStringList{u"dateiliste.rtf"_s}); // no temporary file
    if (!written)
        QCOMPARE(
            prompt.asked.last().text,
            u"Fehler in <Export>\n\nDer neue Name in Zeile %1 enthält einen Zeilenumbruch "
            "und passt in keine Zeile der Liste. Es wurde nichts geschrieben.\n\n"_s.arg(toldRow) +
                inFolder(m_app->exportDirectory()));
}

void TestListExport::directoryChoice()
{
    const QString data = u"/nirgends/Taufwerk"_s;
    const QString directory = m_app->exportDirectory();
    QCOMPARE(ExportLocation::chooseDirectory(directory, data), directory);
    QVERIFY(writeFile(inDirectory(u"Ablage"_s), "kein Ordner"));
    QCOMPARE(ExportLocation::chooseDirectory(inDirectory(u"Ablage/bin"_s), data), data);
    QCOMPARE(directoryEntries(), QStringList{u"Ablage"_s});

    // The test program's own directory is writable: the list goes there.
    QCOMPARE(ExportLocation::directory(),
             QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    QCOMPARE(ExportLocation::filePath(u"/opt/taufwerk"_s), u"/opt/taufwerk/dateiliste.rtf"_s);
    // The system's program folder is no place for it, even for root who can
    // write there.
    QCOMPARE(ExportLocation::chooseDirectory(u"/usr/bin"_s, data), data);
    QVERIFY(ExportLocation::installedFolders().contains(u"/usr/bin"_s));
}

// An installed program writes its list into the data folder even where it
// could write beside itself (as root); a build or a copy keeps its own folder.
void TestListExport::installedProgram_data()
{
    QTest::addColumn<QString>("program");
    // What an installation left beside the program, if anything.
    QTest::addColumn<QString>("beside");
    QTest::addColumn<bool>("installed");
    const QString menuEntry = u"../share/applications/taufwerk.desktop"_s;
    const QString uninstaller = u"Uninstall.exe"_s;
    QTest::newRow("system's program folder") << u"/usr/bin"_s << QString() << true;
    QTest::newRow("local administrator's") << u"/usr/local/bin"_s << QString() << true;
    QTest::newRow("this build's install folder") << u"install"_s << QString() << true;
    QTest::newRow("another prefix, menu entry installed") << u"prefix/bin"_s << menuEntry << true;
    QTest::newRow("bin folder without the menu entry") << u"prefix/bin"_s << QString() << false;
    QTest::newRow("setup's folder, uninstaller beside")
        << u"Programs/Taufwerk"_s << uninstaller << true;
    QTest::newRow("build folder") << u"build"_s << QString() << false;
    QTest::newRow("portable copy") << u"Werkzeuge/Taufwerk"_s << QString() << false;
}

void TestListExport::installedProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, beside);
    QFETCH(bool, installed);
    const QString installFolder = inDirectory(u"install"_s);
    if (!program.startsWith(u'/'))
        program = inDirectory(program);
    QVERIFY(QDir().mkpath(program));
    if (!beside.isEmpty()) {
        const QString file = QDir(program).filePath(beside);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(writeFile(file, "beside"));
    }
    const QStringList folders = {installFolder, u"/usr/bin"_s, u"/usr/local/bin"_s};
    QCOMPARE(ExportLocation::isInstalled(QDir::toNativeSeparators(program), folders), installed);
    // Spelled with a trailing separator or a detour, it is the same folder.
    QCOMPARE(ExportLocation::isInstalled(program + u"/../"_s + QDir(program).dirName(), folders),
             installed);
}

// A folder name that looks like markup is shown as it is named.
void TestListExport::promptIsPlainText()
{
    const QString folder = inDirectory(u"<b>Tools"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + u"/dateiliste.rtf"_s, "alt"));
    m_app->window()->setExportDirectory(QDir::toNativeSeparators(folder));
    m_app->window()->setUserPrompt(nullptr); // the window's own boxes
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        format = box->textFormat();
        QTimer::singleShot(0, box->button(QMessageBox::No), &QAbstractButton::click);
    });
    exportList();
    QVERIFY(text.contains(u"<b>Tools"_s));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(contentsOf(folder + u"/dateiliste.rtf"_s), QByteArray("alt"));
}

namespace {

class RecordingShell : public DesktopShell {
public:
    QStringList opened;
    std::optional<Failure> open(const QString &path) override
    {
        opened.append(path);
        return std::nullopt;
    }
};

// Restores what stood at path (or its absence) when destroyed.
class KeptFile {
public:
    explicit KeptFile(const QString &path) : m_path(path), m_existed(QFile::exists(path))
    {
        if (m_existed)
            m_contents = contentsOf(path);
    }
    ~KeptFile()
    {
        QFile::remove(m_path);
        if (m_existed)
            writeFile(m_path, m_contents);
    }

private:
    QString m_path;
    bool m_existed;
    QByteArray m_contents;
};

} // namespace

// The window decides its export folder when it is made. The program directory
// turning read-only later changes nothing: "Öffne Datei" opens what was
// written, and the next export tries the same folder and says why it fails.
void TestListExport::exportFolderDecidedOnce()
{
    const QString folder = QCoreApplication::applicationDirPath(); // writable in the build
    const QString path = QDir::toNativeSeparators(folder + u"/dateiliste.rtf"_s);
    const QString dataHome = inDirectory(u"daten"_s); // where another choice would write
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const KeptFile kept(path);
    QFile::remove(path);
    RecordingShell shell;
    TestSupport::MainWindowFixture app(TestSupport::MainWindowFixture::ExportFolder::WindowsOwn);
    app.window()->setDesktopShell(&shell);
    QVERIFY(app.show());
    QVERIFY(app.drop({u"/ablage/a.txt"_s}));
    app.click(Control::ExportButton);
    QCOMPARE(contentsOf(path), QByteArray("a.txt\r\n"));
    {
        const auto readOnly = PrivateMount::readOnly(folder);
        if (!readOnly)
            QSKIP("no read-only mount can be made here");
        app.click(Control::OpenListButton);
        app.click(Control::ExportButton);
    }
    QCOMPARE(shell.opened, QStringList{path});
    const auto &messages = app.prompt().asked;
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].text,
             u"Die Datei "_s + path +
                 u" ist bereits vorhanden.\nMöchten Sie die Datei überschreiben?"_s);
    QCOMPARE(messages[1].text, generalFailure(EROFS, QDir::toNativeSeparators(folder)));
    QVERIFY(!QFile::exists(dataHome));
}

QTEST_MAIN(TestListExport)
#include "tst_listexport.moc"

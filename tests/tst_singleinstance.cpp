// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/failure.h"
#include "fusemount.h"
#include "privatemount.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The process that holds a flock on path, as the kernel lists it; -1 for none.
qint64 flockHolder(const QString &path)
{
    struct stat lockFile;
    if (::stat(QFile::encodeName(path).constData(), &lockFile) != 0)
        return -1;
    QFile locks(u"/proc/locks"_s);
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // "1: FLOCK  ADVISORY  WRITE 4711 00:1a:12345 0 EOF": the inode ends the
    // device field.
    const QByteArray inode = ':' + QByteArray::number(quint64(lockFile.st_ino));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5].endsWith(inode))
            return fields[4].toLongLong();
    }
    return -1;
}

// The program's own lines on standard error. Qt's platform plugin may add
// warnings of its own once the window shows (offscreen: "This plugin does not
// support propagateSizeHints()"), depending on how far the start got.
QList<QByteArray> ownLines(const QByteArray &standardError)
{
    QList<QByteArray> own;
    for (const QByteArray &line : standardError.split('\n')) {
        if (line.startsWith("Taufwerk:"))
            own.append(line);
    }
    return own;
}

// Whether a thread of the process waits for a FUSE daemon's answer.
bool waitsForFuse(qint64 pid)
{
    const QString tasks = u"/proc/%1/task"_s.arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile channel(tasks + u'/' + task + u"/wchan"_s);
        if (channel.open(QIODevice::ReadOnly) && channel.readAll() == "request_wait_answer")
            return true;
    }
    return false;
}

// What a window of the probe lists, or why it cannot say.
QStringList listedBy(QProcess *probe)
{
    probe->write("Liste\n");
    while (!probe->canReadLine()) {
        if (!probe->waitForReadyRead(5000))
            return {u"(no answer)"_s};
    }
    const QString line = QString::fromUtf8(probe->readLine()).chopped(1);
    return line.isEmpty() ? QStringList() : line.split(u'\t');
}

} // namespace

// Real processes of the built program, sharing one private runtime folder.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondStartEndsAtOnce();
    void leftoverLockFileNeverBlocks_data();
    void leftoverLockFileNeverBlocks();
    void startsWhenNoLockCanBeTaken_data();
    void startsWhenNoLockCanBeTaken();
    void windowClosedOnAHungDiskLetsTheNextStartIn();

private:
    QProcess *start(const QStringList &arguments = {},
                    const QString &program = QString::fromUtf8(TAUFWERK_EXECUTABLE));
    QString lockPath() const { return QDir(m_runtime->path()).filePath(u"taufwerk.lock"_s); }

    std::unique_ptr<QTemporaryDir> m_runtime;
    QList<QProcess *> m_processes;
};

void TestSingleInstance::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QFile::setPermissions(m_runtime->path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSingleInstance::cleanup()
{
    for (QProcess *process : std::as_const(m_processes)) {
        process->kill();
        process->waitForFinished();
        delete process;
    }
    m_processes.clear();
    m_runtime.reset();
}

QProcess *TestSingleInstance::start(const QStringList &arguments, const QString &program)
{
    auto *process = new QProcess;
    m_processes.append(process);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime->path());
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    return process;
}

void TestSingleInstance::secondStartEndsAtOnce()
{
    QProcess *first = start();
    QVERIFY(first->waitForStarted());
    QTRY_COMPARE(flockHolder(lockPath()), first->processId());

    QProcess *second = start();
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(second->readAllStandardError().isEmpty());
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(flockHolder(lockPath()), first->processId());
}

// Whatever a lock file holds, and whoever wrote it, only a live lock counts.
void TestSingleInstance::leftoverLockFileNeverBlocks_data()
{
    QTest::addColumn<QByteArray>("contents"); // what stands in the file; null: a killed instance's
    QTest::newRow("left by a killed instance") << QByteArray();
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("garbage") << QByteArray("\x00\xff\xfe Müll\n\n", 12);
    QTest::newRow("a lock of this process on another host")
        << (QByteArray::number(QCoreApplication::applicationPid()) +
            "\ntaufwerk\nlaengst-abgebauter-rechner\n");
}

void TestSingleInstance::leftoverLockFileNeverBlocks()
{
    QFETCH(QByteArray, contents);
    if (contents.isNull()) {
        QProcess *first = start();
        QVERIFY(first->waitForStarted());
        QTRY_COMPARE(flockHolder(lockPath()), first->processId());
        ::kill(pid_t(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished());
    } else {
        QFile file(lockPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }
    QVERIFY(QFile::exists(lockPath())); // left behind, as after a crash

    QProcess *next = start();
    QVERIFY(next->waitForStarted());
    QTRY_COMPARE(flockHolder(lockPath()), next->processId());
    QCOMPARE(next->state(), QProcess::Running);
    QCOMPARE(ownLines(next->readAllStandardError()), QList<QByteArray>());
}

// No lock, no knowing: the window comes, and one line on standard error says
// why the check was left out.
void TestSingleInstance::startsWhenNoLockCanBeTaken_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a directory in the lock file's place")
        << u"directory"_s << Failure::ofNative(EISDIR).text;
    QTest::newRow("read-only runtime folder") << u"read-only"_s << Failure::ofNative(EROFS).text;
    // Opening a FIFO for reading waits for a writer: the start must not.
    QTest::newRow("a FIFO in the lock file's place")
        << u"fifo"_s << u"Das ist keine gewöhnliche Datei."_s;
    QTest::newRow("a FIFO in the lock file's place, started with a file")
        << u"fifo, file"_s << u"Das ist keine gewöhnliche Datei."_s;
}

void TestSingleInstance::startsWhenNoLockCanBeTaken()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    std::unique_ptr<PrivateMount> readOnly;
    if (obstacle == u"directory"_s) {
        QVERIFY(QDir(m_runtime->path()).mkdir(u"taufwerk.lock"_s));
    } else if (obstacle.startsWith(u"fifo"_s)) {
        QCOMPARE(::mkfifo(QFile::encodeName(lockPath()).constData(), 0600), 0);
    } else {
        readOnly = PrivateMount::readOnly(m_runtime->path());
        if (!readOnly)
            QSKIP("no read-only mount can be made here");
    }

    // As "Öffnen mit" starts it, too; a start that hangs fails at the timeout.
    const QStringList arguments =
        obstacle.endsWith(u"file"_s) ? QStringList{QDir::tempPath()} : QStringList();
    for (QProcess *process : {start(arguments), start(arguments)}) {
        QVERIFY(process->waitForStarted());
        process->setReadChannel(QProcess::StandardError);
        while (!process->canReadLine())
            QVERIFY(process->waitForReadyRead(10000));
        const QString line = QString::fromLocal8Bit(process->readLine());
        QCOMPARE(line, u"Taufwerk: Ob Taufwerk schon läuft, lässt sich nicht prüfen: "_s +
                           lockPath() + u": "_s + reason + u'\n');
        QVERIFY(!process->waitForFinished(1000)); // it runs on, with its window
    }
}

// A window closed while a disk of its files no longer answers ends all the
// same: the next start with files gets a window of its own that lists them,
// rather than handing them to a process that will never show them.
void TestSingleInstance::windowClosedOnAHungDiskLetsTheNextStartIn()
{
    FuseMount mount(FuseMount::FuseFat);
    if (!mount.isMounted())
        QSKIP(qPrintable(mount.whyNot()));
    const QString onMount = QDir(mount.path()).filePath(u"Bild.jpg"_s);
    const QString later = QDir(m_runtime->path()).filePath(u"Hafen.png"_s);
    for (const QString &path : {onMount, later}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString probe = QString::fromUtf8(WINDOW_PROBE);
    // Under the sanitizers the leak check at exit stops every thread first,
    // and a thread waiting for FUSE in the kernel cannot be stopped: it would
    // hold the exit, as nothing in the program does.
    const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
    const auto restore = qScopeGuard([&] { qputenv("ASAN_OPTIONS", sanitizerOptions); });
    qputenv("ASAN_OPTIONS", sanitizerOptions + ":detect_leaks=0");
    QProcess *first = start({onMount}, probe);
    QTRY_COMPARE_WITH_TIMEOUT(listedBy(first), QStringList{onMount}, 20000);
    const qint64 daemon = mount.daemonPid();
    QVERIFY(daemon > 0);

    const Stopped stopped(daemon);
    QTRY_VERIFY_WITH_TIMEOUT(isStopped(daemon), 20000);
    // Typing a mask checks the rows again, on a disk that does not answer.
    first->write("Maske x\n");
    QTRY_VERIFY_WITH_TIMEOUT(waitsForFuse(first->processId()), 20000);
    first->write("Ende\n");
    QVERIFY2(first->waitForFinished(20000), "the closed window's process goes on");

    QProcess *next = start({later}, probe);
    QTRY_COMPARE_WITH_TIMEOUT(listedBy(next), QStringList{later}, 20000);
    QCOMPARE(flockHolder(lockPath()), next->processId());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

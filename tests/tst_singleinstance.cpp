#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

// Real processes of the built program, sharing one private runtime directory.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondStartEndsAtOnce();
    void lockOfAKilledInstanceIsTakenOver();

private:
    QProcess *start();
    qint64 lockOwner() const
    {
        QFile lock(lockPath());
        return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : -1;
    }
    QString lockPath() const { return QDir(m_runtime.path()).filePath(u"taufwerk.lock"_s); }

    QTemporaryDir m_runtime;
    QList<QProcess *> m_processes;
};

void TestSingleInstance::init()
{
    QVERIFY(m_runtime.isValid());
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSingleInstance::cleanup()
{
    for (QProcess *process : std::as_const(m_processes)) {
        process->kill();
        process->waitForFinished();
        delete process;
    }
    m_processes.clear();
}

QProcess *TestSingleInstance::start()
{
    auto *process = new QProcess;
    m_processes.append(process);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
    process->setProcessEnvironment(environment);
    process->start(QString::fromUtf8(TAUFWERK_EXECUTABLE), {});
    return process;
}

void TestSingleInstance::secondStartEndsAtOnce()
{
    QProcess *first = start();
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY(QFile::exists(lockPath()));

    QProcess *second = start();
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(second->readAllStandardError().isEmpty());
    QCOMPARE(first->state(), QProcess::Running);
}

void TestSingleInstance::lockOfAKilledInstanceIsTakenOver()
{
    QProcess *first = start();
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY(QFile::exists(lockPath()));
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished());
    QVERIFY(QFile::exists(lockPath())); // left behind, as after a crash

    QProcess *next = start();
    QVERIFY(next->waitForStarted());
    // The lock now names the new process, and it runs on.
    QTRY_COMPARE(lockOwner(), next->processId());
    QCOMPARE(next->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

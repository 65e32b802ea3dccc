// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindowfixture.h"
#include "startup/handoverserver.h"
#include "startup/singleinstance.h"
#include "startup/window/filehandover.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qt_windows.h>

using namespace Qt::StringLiterals;

namespace {

// Waits for a process while this one goes on answering as the running Taufwerk.
bool ended(QProcess *process)
{
    QSignalSpy finished(process, &QProcess::finished);
    return process->state() == QProcess::NotRunning || finished.wait(60000);
}

// Whether some process holds the session's Taufwerk mutex.
bool mutexExists()
{
    const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\Taufwerk");
    if (mutex == nullptr)
        return false;
    CloseHandle(mutex);
    return true;
}

} // namespace

// One Taufwerk per session: the mutex keeps a second start out, and its files
// go to the running window over a named pipe. Real starts of the built
// program; this process plays the running Taufwerk where a row says so.
class TestHandOverWin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void secondStartEndsAtOnce();
    void lockEndsWithItsProcess();
    void secondStartHandsOver_data();
    void secondStartHandsOver();

private:
    QProcess *start(const QStringList &arguments);
    QString file(const QString &name) const
    {
        return QDir::toNativeSeparators(m_files.filePath(name));
    }

    QTemporaryDir m_files;
    QList<QProcess *> m_processes;
};

void TestHandOverWin::initTestCase()
{
    QVERIFY(m_files.isValid());
    for (const QString &name : {u"Bild 10.jpg"_s, u"Bild 2.jpg"_s, u"bäume.jpg"_s}) {
        QFile touch(m_files.filePath(name));
        QVERIFY(touch.open(QIODevice::WriteOnly));
    }
    QVERIFY(!mutexExists());
}

void TestHandOverWin::cleanup()
{
    for (QProcess *process : std::as_const(m_processes)) {
        process->kill();
        process->waitForFinished();
        delete process;
    }
    m_processes.clear();
}

// The built program, started from the folder of the files, as the shell would.
QProcess *TestHandOverWin::start(const QStringList &arguments)
{
    auto *process = new QProcess;
    m_processes.append(process);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(m_files.path());
    process->start(TestSupport::builtProgram(TAUFWERK_EXECUTABLE), arguments);
    return process;
}

void TestHandOverWin::secondStartEndsAtOnce()
{
    QProcess *first = start({});
    QTRY_VERIFY_WITH_TIMEOUT(mutexExists(), 60000);
    QCOMPARE(first->state(), QProcess::Running);

    QProcess *second = start({});
    QVERIFY(ended(second));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(second->readAllStandardError(), QByteArray());
    QCOMPARE(first->state(), QProcess::Running);
}

// Ended without a chance to clean up, the first leaves nothing that keeps
// the next one out.
void TestHandOverWin::lockEndsWithItsProcess()
{
    QProcess *first = start({});
    QTRY_VERIFY_WITH_TIMEOUT(mutexExists(), 60000);
    first->kill();
    QVERIFY(first->waitForFinished());
    QVERIFY(!mutexExists());
    const SingleInstance next;
    QCOMPARE(next.state(), SingleInstance::State::Taken);
}

void TestHandOverWin::secondStartHandsOver_data()
{
    QTest::addColumn<QStringList>("arguments"); // "~" stands for the folder of the files
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("paths as the shell gives them")
        << QStringList{u"~\\Bild 10.jpg"_s, u"~\\bäume.jpg"_s}
        << QStringList{u"~\\bäume.jpg"_s, u"~\\Bild 10.jpg"_s};
    QTest::newRow("relative to the start folder, with slashes")
        << QStringList{u"Bild 2.jpg"_s, u"./Bild 10.jpg"_s}
        << QStringList{u"~\\Bild 2.jpg"_s, u"~\\Bild 10.jpg"_s};
    QTest::newRow("none") << QStringList() << QStringList();
}

void TestHandOverWin::secondStartHandsOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, listed);
    const QString folder = QDir::toNativeSeparators(m_files.path());
    arguments.replaceInStrings(u"~"_s, folder);
    listed.replaceInStrings(u"~"_s, folder);

    const SingleInstance lock;
    QCOMPARE(lock.state(), SingleInstance::State::Taken);
    TestSupport::MainWindowFixture app;
    new FileHandOver(app.window(), HandOverServer::name());
    QVERIFY(app.show());

    QProcess *second = start(arguments);
    QVERIFY(ended(second));
    QCOMPARE(second->readAllStandardError(), QByteArray());
    QCOMPARE(second->exitCode(), 0);
    // The reply came once the window had the files; it lists them a moment later.
    QTRY_COMPARE(app.listedPaths(), listed);
}

QTEST_MAIN(TestHandOverWin)
#include "tst_handover_win.moc"

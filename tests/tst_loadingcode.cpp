// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/handoverserver.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The loader looks in the glibc-hwcaps folders of each folder on a search
// path before the folder itself.
const QStringList plantedPlaces{u"glibc-hwcaps/x86-64-v2/libgcc_s.so.1"_s, u"libgcc_s.so.1"_s};

bool listening()
{
    QLocalSocket socket;
    socket.connectToServer(HandOverServer::name());
    return socket.waitForConnected(1000);
}

} // namespace

// Real starts of the built program from a folder where someone left a
// library named like one the program needs: it never runs inside Taufwerk,
// whether the start answers at once, shows the window or hands files over.
class TestLoadingCode : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void plantedLibraryNeverRuns_data();
    void plantedLibraryNeverRuns();
    void plantedLibraryNeverRunsInTheWindow();

private:
    QProcess *start(const QStringList &arguments);
    bool plantedLibraryRan() const { return QFile::exists(marker()); }
    QString marker() const { return m_marker.filePath(u"loaded"_s); }

    QTemporaryDir m_folder;  // where the program is started from
    QTemporaryDir m_runtime; // where no other Taufwerk runs
    QTemporaryDir m_marker;  // where the planted library would say it ran
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TestLoadingCode::initTestCase()
{
    QVERIFY(m_folder.isValid() && m_runtime.isValid() && m_marker.isValid());
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    for (const QString &place : plantedPlaces) {
        const QString path = m_folder.filePath(place);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(QFile::copy(QString::fromUtf8(PLANTED_LIBRARY), path));
    }
    QFile file(m_folder.filePath(u"Hafen.png"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestLoadingCode::cleanup()
{
    for (const std::unique_ptr<QProcess> &process : m_processes) {
        process->kill();
        process->waitForFinished();
    }
    m_processes.clear();
    QFile::remove(marker());
}

QProcess *TestLoadingCode::start(const QStringList &arguments)
{
    auto &process = m_processes.emplace_back(std::make_unique<QProcess>());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
    environment.insert(u"PLANTED_LIBRARY_MARKER"_s, marker());
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(m_folder.path());
    process->start(QString::fromUtf8(TAUFWERK_EXECUTABLE), arguments);
    return process.get();
}

// Starts that end by themselves: with or without Qt and the window's library.
void TestLoadingCode::plantedLibraryNeverRuns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output"); // how standard output starts

    QTest::newRow("--version") << QStringList{u"--version"_s} << 0
                               << QByteArray("Taufwerk 1.0.0.16\n");
    QTest::newRow("Qt's options and an unknown one")
        << QStringList{u"-style"_s, u"fusion"_s, u"-x"_s} << 2 << QByteArray();
}

void TestLoadingCode::plantedLibraryNeverRuns()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);

    QProcess *process = start(arguments);
    QVERIFY(process->waitForFinished(30000));
    QVERIFY2(!plantedLibraryRan(), "the library in the working folder ran");
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), exitCode);
    QVERIFY(process->readAllStandardOutput().startsWith(output));
}

// A window start, and a start that hands it a file.
void TestLoadingCode::plantedLibraryNeverRunsInTheWindow()
{
    QProcess *window = start({});
    QTRY_VERIFY_WITH_TIMEOUT(listening() || window->state() == QProcess::NotRunning, 30000);
    QVERIFY2(!plantedLibraryRan(), "the library in the working folder ran");
    QCOMPARE(window->state(), QProcess::Running);

    QProcess *handOver = start({u"Hafen.png"_s});
    QVERIFY(handOver->waitForFinished(30000));
    QVERIFY2(!plantedLibraryRan(), "the library in the working folder ran");
    QCOMPARE(handOver->readAllStandardError(), QByteArray());
    QCOMPARE(handOver->exitStatus(), QProcess::NormalExit);
    QCOMPARE(handOver->exitCode(), 0);
    QCOMPARE(window->state(), QProcess::Running);
}

QTEST_MAIN(TestLoadingCode)

#include "tst_loadingcode.moc"

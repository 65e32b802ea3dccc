// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testsupport.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The command line's answers read right where they go. Written into a file
// or a pipe they are UTF-8, whatever the system's ANSI code page (1252, which
// a German console, 850, shows wrongly) or the console's; a console is
// written the characters themselves (WriteConsoleW), which Wine shows only
// to a real console, never to a test's pipe.
class TestCommandLineWin : public QObject {
    Q_OBJECT

private slots:
    void answerIsUtf8_data();
    void answerIsUtf8();
};

void TestCommandLineWin::answerIsUtf8_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a line of standard output
    QTest::addColumn<QString>("error");  // a line of standard error

    QTest::newRow("--help") << QStringList{u"--help"_s} << 0
                            << u"Aufruf: taufwerk [OPTION …] [DATEI …]"_s << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << u"„-“ beginnt"_s << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << u"Taufwerk 1.0.0.16"_s
                               << QString();
    QTest::newRow("an unknown option")
        << QStringList{u"-ä"_s} << 2 << QString()
        << u"Taufwerk: „-ä“ ist keine Option; Dateien, deren Name mit „-“ beginnt"_s;
}

void TestCommandLineWin::answerIsUtf8()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    process.start(TestSupport::builtProgram(TAUFWERK_EXECUTABLE), arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QByteArray standardOutput = process.readAllStandardOutput();
    const QByteArray standardError = process.readAllStandardError();
    QVERIFY2(standardOutput.contains(output.toUtf8()), standardOutput.constData());
    QVERIFY2(standardError.contains(error.toUtf8()), standardError.constData());
}

QTEST_MAIN(TestCommandLineWin)
#include "tst_commandline_win.moc"

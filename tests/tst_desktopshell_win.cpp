// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/desktopshell.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The shell's own answers for the three failures the user hears about.
class TestDesktopShellWin : public QObject {
    Q_OBJECT

private slots:
    void failures_data();
    void failures();
};

void TestDesktopShellWin::failures_data()
{
    QTest::addColumn<QString>("path"); // in a temporary folder holding "ohne.taufwerk-unbekannt"
    QTest::addColumn<int>("code");     // the shell's
    QTest::addColumn<QString>("notUnderWine"); // why Wine cannot show it; none: it can

    QTest::newRow("missing file") << u"dateiliste.rtf"_s << 2 << QString();
    QTest::newRow("missing folder")
        << u"weg\\dateiliste.rtf"_s << 3
        << u"Wine's ShellExecuteW answers 2 (file not found) for a missing folder too"_s;
    QTest::newRow("no application for the type") << u"ohne.taufwerk-unbekannt"_s << 31 << QString();
}

void TestDesktopShellWin::failures()
{
    QFETCH(QString, path);
    QFETCH(int, code);
    QFETCH(QString, notUnderWine);
    if (!notUnderWine.isEmpty() && TestSupport::underWine())
        QSKIP(qPrintable(notUnderWine));
    QTemporaryDir dir;
    QFile present(dir.filePath(u"ohne.taufwerk-unbekannt"_s));
    QVERIFY(present.open(QIODevice::WriteOnly));
    present.close();
    SystemDesktopShell shell(nullptr);
    const std::optional<Failure> failure =
        shell.open(QDir::toNativeSeparators(dir.path()) + u'\\' + path);
    QVERIFY(failure);
    QCOMPARE(failure->error, SystemError::shell(code));
}

QTEST_GUILESS_MAIN(TestDesktopShellWin)
#include "tst_desktopshell_win.moc"

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/exportlocation.h"
#include "export/listexport.h"
#include "filetree.h"
#include "heldfile_win.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <qt_windows.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The list written with real files on Wine's drive C: and on a folder of the
// Linux side (Z:), with "\" paths and CR LF, and what a file held open does.
class TestListExportWin : public QObject {
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
    void heldOpenKeepsTheOldFile();
    void exportFolder();
};

void TestListExportWin::writes_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("before"); // the export file before; null: none
    QTest::addColumn<bool>("deep");
    QTest::addColumn<int>("rowCount"); // 2: the two rows below; more: numbered pictures

    QTest::newRow("C:, new") << QDir::tempPath() << QString() << false << 2;
    QTest::newRow("C:, replacing") << QDir::tempPath() << u"alt"_s << false << 2;
    QTest::newRow("C:, beyond 260 characters") << QDir::tempPath() << u"alt"_s << true << 2;
    // Long enough to be put together on two threads.
    QTest::newRow("C:, a long list") << QDir::tempPath() << u"alt"_s << false << 50000;
    QTest::newRow("Z:, new") << u"Z:/tmp"_s << QString() << false << 2;
    QTest::newRow("Z:, replacing") << u"Z:/tmp"_s << u"alt"_s << false << 2;
}

void TestListExportWin::writes()
{
    QFETCH(QString, root);
    QFETCH(QString, before);
    QFETCH(bool, deep);
    QFETCH(int, rowCount);
    if (!QFileInfo(root).isDir())
        QSKIP("Wine shows no Linux folder as Z:\\tmp here");
    QTemporaryDir temporary(root + u"/export-XXXXXX"_s);
    QVERIFY(temporary.isValid());
    const QDir dir(deep ? temporary.filePath(FileTree::deepFolder()) : temporary.path());
    QVERIFY(dir.mkpath(u"."_s));
    const QString path = QDir::toNativeSeparators(dir.filePath(u"dateiliste.rtf"_s));
    if (!before.isNull()) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(before.toUtf8()) > 0);
    }
    QStringList rows = {u"C:\\Fotos\\Hafen.jpg"_s, u"\\\\server\\share\\Bild 2.jpg"_s};
    for (int row = 3; row <= rowCount; ++row)
        rows.append(u"C:\\Fotos\\Bild %1.jpg"_s.arg(row));
    TestSupport::RecordingPrompt prompt;
    QVERIFY(ListExport(prompt).write(path, rows.size(),
                                     [&](qsizetype row, QString &line) { line += rows.at(row); }));
    QCOMPARE(contentsOf(path), (rows.join(u"\r\n"_s) + u"\r\n"_s).toLatin1());
    QCOMPARE(prompt.asked.size(), before.isNull() ? 0 : 1);
    if (!before.isNull())
        QVERIFY(prompt.asked.first().text.contains(path));
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{u"dateiliste.rtf"_s});
}

// An editor that has the list open shares it with nobody: the export says so
// and the list stays as it was.
void TestListExportWin::heldOpenKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = QDir::toNativeSeparators(dir.filePath(u"dateiliste.rtf"_s));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("alt") > 0);
    old.close();
    TestSupport::RecordingPrompt prompt;
    {
        const HeldFile editor(TestSupport::builtProgram(FILEHOLDER), path);
        QVERIFY(editor.isHeld());
        QVERIFY(!ListExport(prompt).write(path, 1, [](qsizetype, QString &line) { line += u"x"; }));
    }
    QCOMPARE(prompt.asked.size(), 2); // replace it?, then why it was not
    QCOMPARE(prompt.asked.last().kind, MessageKind::Error);
    QCOMPARE(prompt.asked.last().text,
             u"Die Datei ist bereits geöffnet!\n\n"
             "Bitte schliessen Sie die Datei, bevor Sie sie überschreiben.\n\nOrdner: "_s +
                 QDir::toNativeSeparators(dir.path()));
    QCOMPARE(contentsOf(path), QByteArray("alt"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"dateiliste.rtf"_s});
}

// Beside the program where it may write there, else in the user's local
// data folder (%LOCALAPPDATA%\<program>), always with "\".
void TestListExportWin::exportFolder()
{
    QTemporaryDir dir;
    const QString program = QDir::toNativeSeparators(dir.path());
    const QString data = QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    QCOMPARE(ExportLocation::chooseDirectory(program, data), program);
    QCOMPARE(ExportLocation::chooseDirectory(program + u"\\weg"_s, data), data);
    QCOMPARE(ExportLocation::filePath(program), program + u"\\dateiliste.rtf"_s);
    const QString local = QDir::toNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    QVERIFY(!local.isEmpty());
    QCOMPARE(data, local + u'\\' + QCoreApplication::applicationName());
}

QTEST_GUILESS_MAIN(TestListExportWin)
#include "tst_listexport_win.moc"

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/desktopshell.h"
#include "files.h"
#include "mainwindowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

using TestSupport::writeFile;

namespace {

// What became of opening a file: the reason the user hears of, as a number,
// or one of these.
constexpr int Started = -1;
constexpr int Silent = -2; // failed, and the user hears nothing of it

int outcomeOf(const std::optional<Failure> &failure)
{
    if (!failure)
        return Started;
    return failure->reason ? int(*failure->reason) : Silent;
}

// Stands in for the desktop: records what it is asked to open and answers
// with a prepared shell code, or as the desktop does when the application
// does not start.
class FakeDesktopShell : public DesktopShell {
public:
    static constexpr int LaunchFailed = -3;
    int result = Started;
    QStringList opened;

    std::optional<Failure> open(const QString &path) override
    {
        opened.append(path);
        if (result == LaunchFailed)
            return Failure{Reason::ApplicationDidNotStart,
                           {},
                           reasonText(Reason::ApplicationDidNotStart)
                               .arg(path, u"Betrachter"_s, u"kein Terminal"_s)};
        return result == Started ? std::nullopt : failureOfShellCode(result);
    }
};

} // namespace

// Opening the exported list: the window's answer to each result of the
// shell, and the desktop of this platform against a desktop of our own making.
class TestDesktopShell : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openingReportsThreeResults_data();
    void openingReportsThreeResults();
    void shellCodes_data();
    void shellCodes();
    void desktop_data();
    void desktop();
    void launchFailureThroughWindow();
    void defaultForNothing_data();
    void defaultForNothing();

private:
    void makeDesktop(const QString &associatedType, bool viewerStarts = true);
    // The probe's answer and what it wrote on standard output.
    std::pair<int, QString> openOnDesktop(const QStringList &arguments);
    QString viewerMarker() const { return m_dir->filePath(u"viewer-opened"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_environment;
};

void TestDesktopShell::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDesktopShell::cleanup()
{
    // The viewer keeps running after the shell returns; end it here.
    QFile pid(m_dir->filePath(u"viewer-pid"_s));
    if (pid.open(QIODevice::ReadOnly))
        ::kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGTERM);
    m_dir.reset();
}

void TestDesktopShell::openingReportsThreeResults_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageKind>("kind");
    QTest::newRow("file not found")
        << 2
        << u"Diese Datei kann nicht gefunden werden.\n"
           u"Wahrscheinlich handelt es sich dabei um eine von einem anderen Benutzer lokal "
           u"gespeicherte Datei."_s
        << MessageKind::Information;
    QTest::newRow("path not found")
        << 3 << u"Der angegebene Pfad wurde nicht gefunden"_s << MessageKind::Error;
    QTest::newRow("no association")
        << 31
        << u"Diese Datei kann nicht geöffnet werden, da sie mit keinem Programm verknüpft ist."_s
        << MessageKind::Error;
    QTest::newRow("application did not start")
        << FakeDesktopShell::LaunchFailed
        << u"Die Datei %1 konnte nicht geöffnet werden.\nDas Programm „Betrachter“ ließ sich "
           u"nicht starten.\nMeldung der Arbeitsumgebung: kein Terminal"_s
        << MessageKind::Error;
    QTest::newRow("started, silent") << Started << QString() << MessageKind::Error;
    QTest::newRow("other failure, silent") << 5 << QString() << MessageKind::Error;
}

void TestDesktopShell::openingReportsThreeResults()
{
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(MessageKind, kind);
    FakeDesktopShell shell;
    shell.result = result;
    TestSupport::MainWindowFixture app;
    app.window()->setDesktopShell(&shell);
    QVERIFY(app.show());
    QPushButton *open = app.button(Control::OpenListButton);
    app.click(Control::ExportButton);
    QVERIFY(open->isEnabled());

    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(shell.opened, QStringList{app.exportPath()});
    const auto &asked = app.prompt().asked;
    if (text.isEmpty()) {
        QVERIFY(asked.isEmpty());
    } else {
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, text.contains(u"%1"_s) ? text.arg(app.exportPath()) : text);
        QCOMPARE(asked[0].kind, kind);
    }
    QVERIFY(open->isEnabled()); // a later click tries again
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(shell.opened.size(), 2);
}

// What the Windows shell's codes stand for. The code stays with the failure
// as the shell's, whatever an errno or a Windows error of that number means.
void TestDesktopShell::shellCodes_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<int>("outcome");
    QTest::newRow("2 file not found") << qint64(2) << int(Reason::ShellFileNotFound);
    QTest::newRow("3 path not found") << qint64(3) << int(Reason::ShellPathNotFound);
    QTest::newRow("31 no association") << qint64(31) << int(Reason::NoApplication);
    for (qint64 failed : {0, 5, 8, 26, 32})
        QTest::addRow("%lld failed", failed) << failed << Silent;
    for (qint64 started : {33, 42})
        QTest::addRow("%lld started", started) << started << Started;
}

void TestDesktopShell::shellCodes()
{
    QFETCH(qint64, code);
    QFETCH(int, outcome);
    const std::optional<Failure> failure = failureOfShellCode(code);
    QCOMPARE(outcomeOf(failure), outcome);
    if (failure)
        QCOMPARE(failure->error, SystemError::shell(int(code)));
}

// A desktop of our own: nothing but the MIME database and, when a type is
// given, one viewer set as its default application. The viewer writes the path
// it was given to a marker file and keeps running.
void TestDesktopShell::makeDesktop(const QString &associatedType, bool viewerStarts)
{
    const QDir root(m_dir->path());
    for (const char *folder : {"home", "data/applications", "config", "config-dirs", "data-dirs"})
        QVERIFY(root.mkpath(QLatin1StringView(folder)));
    QVERIFY(QFile::link(u"/usr/share/mime"_s, root.filePath(u"data-dirs/mime"_s)));
    m_environment = QProcessEnvironment::systemEnvironment();
    const std::pair<const char *, const char *> locations[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_CONFIG_DIRS", "config-dirs"},
        {"XDG_DATA_DIRS", "data-dirs"},
    };
    for (const auto &[variable, folder] : locations)
        m_environment.insert(QLatin1StringView(variable), root.filePath(QLatin1StringView(folder)));
    if (associatedType.isEmpty())
        return;

    const QString viewer = root.filePath(u"viewer.sh"_s);
    QVERIFY(writeFile(viewer, "#!/bin/sh\n"
                              "echo $$ > '" +
                                  QFile::encodeName(root.filePath(u"viewer-pid"_s)) +
                                  "'\n"
                                  "printf '%s' \"$1\" > '" +
                                  QFile::encodeName(viewerMarker()) +
                                  ".part'\n"
                                  "mv '" +
                                  QFile::encodeName(viewerMarker()) + ".part' '" +
                                  QFile::encodeName(viewerMarker()) +
                                  "'\n"
                                  "exec sleep 60\n"));
    QVERIFY(QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A viewer that cannot start: it runs in a terminal, and the desktop has
    // none (no terminal program on its PATH).
    QByteArray terminal;
    if (!viewerStarts) {
        terminal = "Terminal=true\n";
        QVERIFY(root.mkpath(u"no-terminal"_s));
        m_environment.insert(u"PATH"_s, root.filePath(u"no-terminal"_s));
    }
    QVERIFY(writeFile(root.filePath(u"data/applications/taufwerk-test-viewer.desktop"_s),
                      "[Desktop Entry]\nType=Application\nName=Testbetrachter\nExec=" +
                          QFile::encodeName(viewer) + " %f\nMimeType=" + associatedType.toUtf8() +
                          ";\n" + terminal));
    QVERIFY(writeFile(root.filePath(u"config/mimeapps.list"_s),
                      "[Default Applications]\n" + associatedType.toUtf8() +
                          "=taufwerk-test-viewer.desktop\n"));
    const QString update = QStandardPaths::findExecutable(u"update-desktop-database"_s);
    if (update.isEmpty())
        QSKIP("update-desktop-database (desktop-file-utils) is missing");
    QCOMPARE(QProcess::execute(update, {root.filePath(u"data/applications"_s)}), 0);
}

// GIO reads the desktop once per process: each desktop gets a fresh one.
std::pair<int, QString> TestDesktopShell::openOnDesktop(const QStringList &arguments)
{
    QProcess probe;
    probe.setProcessEnvironment(m_environment);
    // The viewer inherits these; it must hold no pipe of ours.
    probe.setStandardInputFile(QProcess::nullDevice());
    const QString output = m_dir->filePath(u"probe-output"_s);
    probe.setStandardOutputFile(output);
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(QString::fromUtf8(DESKTOPSHELL_PROBE), arguments);
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit)
        return {-2, {}};
    QFile said(output);
    if (!said.open(QIODevice::ReadOnly))
        return {-2, {}};
    return {probe.exitCode() == 0 ? Started : probe.exitCode() - 100,
            QString::fromUtf8(said.readAll())};
}

void TestDesktopShell::desktop_data()
{
    QTest::addColumn<QString>("associatedType");
    QTest::addColumn<bool>("viewerStarts");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("result");
    const bool viewer = true;
    QTest::newRow("default for RTF")
        << u"application/rtf"_s << viewer << u"dateiliste.rtf"_s << Started;
    QTest::newRow("default for plain text, RTF's parent")
        << u"text/plain"_s << viewer << u"dateiliste.rtf"_s << Started;
    QTest::newRow("no association")
        << QString() << viewer << u"dateiliste.rtf"_s << int(Reason::NoApplication);
    QTest::newRow("file missing") << u"application/rtf"_s << viewer << u"fehlt.rtf"_s
                                  << int(Reason::ShellFileNotFound);
    QTest::newRow("directory missing") << u"application/rtf"_s << viewer << u"weg/dateiliste.rtf"_s
                                       << int(Reason::ShellPathNotFound);
    QTest::newRow("application needs a terminal the desktop lacks")
        << u"application/rtf"_s << false << u"dateiliste.rtf"_s
        << int(Reason::ApplicationDidNotStart);
}

void TestDesktopShell::desktop()
{
    QFETCH(QString, associatedType);
    QFETCH(bool, viewerStarts);
    QFETCH(QString, file);
    QFETCH(int, result);
    makeDesktop(associatedType, viewerStarts);
    QVERIFY(writeFile(m_dir->filePath(u"dateiliste.rtf"_s), "a.txt\r\n"));
    const QString path = m_dir->filePath(file);

    // The probe has ended while the viewer still runs: nobody waited for it.
    const auto [opened, reason] = openOnDesktop({path});
    QCOMPARE(opened, result);
    // Only a failed start has a reason to tell, naming the application in
    // German; the desktop's own words follow as a detail.
    QCOMPARE(reason.startsWith(u"Die Datei "_s + path +
                               u" konnte nicht geöffnet werden.\nDas Programm „Testbetrachter“ "
                               u"ließ sich nicht starten.\nMeldung der Arbeitsumgebung: "_s),
             result == int(Reason::ApplicationDidNotStart));
    if (result == Started) {
        QTRY_COMPARE(QFile::exists(viewerMarker()), true);
        QFile marker(viewerMarker());
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(QFile::decodeName(marker.readAll()), path);
    } else {
        QTest::qWait(200);
        QVERIFY(!QFile::exists(viewerMarker()));
    }
}

// The associated application cannot start: the window says so in a "Fehler"
// box with the desktop's reason, instead of doing nothing at all.
void TestDesktopShell::launchFailureThroughWindow()
{
    makeDesktop(u"application/rtf"_s, false);
    const QString path = m_dir->filePath(u"liste/dateiliste.rtf"_s);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));

    const auto [status, told] = openOnDesktop({u"--window"_s, path});
    QCOMPARE(status, Started);
    const QString expected = u"Die Datei "_s + path +
                             u" konnte nicht geöffnet werden.\\nDas Programm „Testbetrachter“ "
                             u"ließ sich nicht starten.\\nMeldung der Arbeitsumgebung: "_s;
    QVERIFY2(told.startsWith(expected), qPrintable(told));
    QCOMPARE(told.count(u'\n'), 1); // one message
    QVERIFY(!QFile::exists(viewerMarker()));
}

void TestDesktopShell::defaultForNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("unknown files") << u"application/octet-stream"_s;
    QTest::newRow("folders") << u"inode/directory"_s;
    QTest::newRow("photos") << u"image/jpeg"_s;
    QTest::newRow("text") << u"text/plain"_s;
}

// Installed beside nothing else, Taufwerk's menu entry makes it the default
// application for no type: a double click on a folder or a photo never opens
// the renamer. GIO's own command answers, as the desktop asks it.
void TestDesktopShell::defaultForNothing()
{
    QFETCH(QString, type);
    const QString gio = QStandardPaths::findExecutable(u"gio"_s);
    const QString update = QStandardPaths::findExecutable(u"update-desktop-database"_s);
    if (gio.isEmpty() || update.isEmpty())
        QSKIP("gio (libglib2.0-bin) or update-desktop-database (desktop-file-utils) is missing");
    makeDesktop({});
    // The entry counts only where its program is found.
    const QString bin = m_dir->filePath(u"bin"_s);
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(writeFile(bin + u"/taufwerk"_s, "#!/bin/sh\n"));
    QVERIFY(QFile::setPermissions(bin + u"/taufwerk"_s, QFile::ReadOwner | QFile::ExeOwner));
    m_environment.insert(u"PATH"_s, bin + u':' + m_environment.value(u"PATH"_s));
    const QString applications = m_dir->filePath(u"data/applications"_s);
    QVERIFY(QFile::copy(QString::fromUtf8(DESKTOP_ENTRY), applications + u"/taufwerk.desktop"_s));
    QCOMPARE(QProcess::execute(update, {applications}), 0);

    QProcess asked;
    asked.setProcessEnvironment(m_environment);
    asked.start(gio, {u"mime"_s, type});
    QVERIFY(asked.waitForFinished(20000));
    const QString answer = QString::fromUtf8(asked.readAll());
    QVERIFY2(!answer.contains(u"taufwerk"_s), qPrintable(answer));
}

QTEST_MAIN(TestDesktopShell)
#include "tst_desktopshell.moc"

/*
 * Decides how a start proceeds and answers command lines that ask for no window. Startup::run asks
 * SingleInstance for the lock state and hands the files over when another process holds the lock.
 * Otherwise it installs the German Qt texts, creates the main window, listens for later starts'
 * files only when the lock was taken, and lists the given files. answerCommandLine first connects
 * the standard streams through reachTerminal, then writes the usage or version to standard output
 * or an unknown option to standard error. Every complaint goes out through tellOnStandardError
 * with the program's name in front.
 */
#include "app/startup.h"

#include "app/filehandover.h"
#include "app/mainwindow.h"
#include "app/qttranslation.h"
#include "app/terminal.h"
#include "handover/handoverserver.h"
#include "intake/commandline.h"
#include "version.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void tellOnStandardError(const QString &text)
{
    // The line is converted to the local 8-bit encoding before it is written; the prefix names the
    // program and a newline ends each message.
    std::fputs((u"Taufwerk: "_s + text + u'\n').toLocal8Bit().constData(), stderr);
}

const QString usage = uR"(Aufruf: taufwerk [OPTION …] [DATEI …]
Benennt viele Dateien und Ordner in einem Zug um. Die genannten Dateien und
Ordner (Pfade oder file://-Adressen) stehen gleich in der Liste; läuft
Taufwerk schon, kommen sie in sein Fenster.

  -h, --help     diese Hilfe zeigen
      --version  die Version zeigen
      --         Ende der Optionen: alles Weitere sind Dateien, auch was mit
                 „-“ beginnt

Dazu gelten Qts eigene Optionen, etwa -style NAME und -platform NAME.
Die Eingabemaske und die Tasten beschreibt „man taufwerk“.
)"_s;

QString versionLine()
{
    using namespace TaufwerkVersion;
    return u"Taufwerk %1.%2.%3.%4\n"_s.arg(major).arg(minor).arg(patch).arg(revision);
}

// Later starts could not hand their files over; this one still works.
void listenForFiles(MainWindow *window)
{
    const auto *handOver = new FileHandOver(window, HandOverServer::name());
    // A handover server that cannot listen is reported, but it does not stop the start; the window
    // works on without it.
    if (const std::optional<Failure> &failure = handOver->listenFailure())
        tellOnStandardError(u"Dateien späterer Starts können nicht angenommen werden: "_s +
                            failure->reason);
}

} // namespace

bool Startup::run(const PathBatch &files)
{
    m_instance = std::make_unique<SingleInstance>();
    // Returning false here means no window and no translation. The exit code stays 0 when the
    // files arrived and becomes 1 only when handOverFiles reports a failure.
    if (m_instance->state() == SingleInstance::State::HeldElsewhere) {
        // The files really did not arrive: a script or a terminal learns it.
        if (const std::optional<Failure> failure = handOverFiles(files)) {
            tellOnStandardError(failure->reason);
            m_exitCode = 1;
        }
        return false;
    }
    // Starting is better than refusing on a guess; the user who wonders why
    // two windows came learns it here, in one line.
    if (m_instance->state() == SingleInstance::State::Unavailable)
        tellOnStandardError(u"Ob Taufwerk schon läuft, lässt sich nicht prüfen: "_s +
                            m_instance->failure().reason);
    if (const std::optional<Failure> missing =
            installQtGermanTranslation(QCoreApplication::instance()))
        tellOnStandardError(missing->reason);
    // Shown without waiting; the program runs until its last window closes.
    auto *window = new MainWindow;
    // Only the holder of the lock listens; with Unavailable, no listener is started.
    if (m_instance->state() == SingleInstance::State::Taken)
        listenForFiles(window);
    window->listFiles(files);
    window->show();
    return true;
}

int answerCommandLine(const CommandLine &commandLine)
{
    reachTerminal();
    // Start needs no answer here and yields 0.
    switch (commandLine.request) {
    case CommandLine::Request::Help:
        std::fputs(usage.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Request::Version:
        std::fputs(versionLine().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Request::UnknownOption:
        tellOnStandardError(u"„%1“ ist keine Option; Dateien, deren Name mit „-“ beginnt, "
                            u"stehen nach „--“ (taufwerk --help zeigt die Optionen)."_s.arg(
                                commandLine.unknownOption));
        return 2;
    case CommandLine::Request::Start:
        break;
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/startup.h"

#include "common/failure.h"
#include "intake/commandline.h"
#include "intake/localpath.h"
#include "launch/starttoken.h"
#include "startup/commandlineanswer.h"
#include "startup/handoverwithqt.h"
#include "startup/terminal.h"
#include "startup/window/windowstart.h"

#include <QApplication>

#include <algorithm>
#include <functional>

namespace {

// The lock, and while another Taufwerk holds it, the hand-over: the start's
// exit code once it is done. Nothing when this start is to show the window,
// and then instance holds the lock it took, if it took one: also when the
// running Taufwerk's window had closed as the files came.
std::optional<int> lockOrHandOver(std::unique_ptr<SingleInstance> &instance,
                                  const std::function<HandOverEnd()> &handOver)
{
    instance = std::make_unique<SingleInstance>();
    if (instance->state() != SingleInstance::State::HeldElsewhere)
        return std::nullopt;
    return exitCodeAfter(handOver());
}

} // namespace

int startWithQt(int argc, char **argv)
{
    // Qt takes the startup id out of the environment when it connects to the
    // display.
    const std::string_view token = activationTokenOfThisStart();
    const QByteArray activationToken(token.data(), qsizetype(token.size()));
    const StartArguments arguments(argc, argv);
    std::unique_ptr<SingleInstance> instance;
    if (arguments.hasOptions()) {
        // Help and the version need no display: answered before Qt looks for one.
        if (const CommandLine early = readCommandLine(arguments.all()); early.answersAtOnce())
            return answerCommandLine(early);
    } else if (const std::optional<int> exitCode = lockOrHandOver(instance, [&] {
                   // Without an option Qt would take nothing out of the command
                   // line: every argument names a file. The files go on Qt's core
                   // alone, no display opened, no platform plugin or style loaded;
                   // the local socket's waits want an event dispatcher on Windows.
                   int programNameOnly = std::min(argc, 1);
                   QCoreApplication core(programNameOnly, argv);
                   return handOverFiles(arguments, activationToken, instance);
               })) {
        return *exitCode;
    }
    QApplication app(arguments.qtArgc(), argv);
    QApplication::setApplicationName(QStringLiteral("Taufwerk"));
    // An unknown option ends the start before anything is listed or handed
    // over, and before the lock is taken.
    const CommandLine commandLine = readCommandLine(arguments.leftByQt(argv));
    if (commandLine.request != CommandLine::Request::Start)
        return answerCommandLine(commandLine);
    for (const QString &file : commandLine.files) {
        if (namesDevice(file))
            tellOnStandardError(reasonText(Reason::DevicePath).arg(file));
    }
    const PathBatch files = commandLinePaths(commandLine.files, startDirectory());
    if (!instance) {
        if (const std::optional<int> exitCode = lockOrHandOver(
                instance, [&] { return handOverFiles(files, activationToken, instance); }))
            return *exitCode;
    }
    WindowStart window(std::move(instance));
    window.show(files);
    return app.exec();
}

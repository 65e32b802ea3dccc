// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/windowmain.h"

#include "common/failure.h"
#include "intake/commandline.h"
#include "intake/localpath.h"
#include "startup/activationtoken.h"
#include "startup/startup.h"
#include "startup/terminal.h"
#include "startup/withoutwindow.h"

#include <QApplication>

int windowMain(int argc, char **argv)
{
    // Qt takes the startup id out of the environment when it connects to the
    // display.
    const QByteArray activationToken = ActivationToken::ofThisStart();
    StartArguments arguments(argc, argv);
    std::unique_ptr<SingleInstance> instance;
    if (const std::optional<int> exitCode =
            startWithoutWindow(argc, argv, arguments, activationToken, instance))
        return *exitCode;
    QApplication app(arguments.qtArgc(), argv);
    QApplication::setApplicationName(QStringLiteral("Taufwerk"));
    // An unknown option ends the start before anything is listed or handed over.
    const CommandLine commandLine = readCommandLine(arguments.leftByQt(argv));
    if (commandLine.request != CommandLine::Request::Start)
        return answerCommandLine(commandLine);
    for (const QString &file : commandLine.files) {
        if (namesDevice(file))
            tellOnStandardError(reasonText(Reason::DevicePath).arg(file));
    }
    Startup startup(std::move(instance));
    if (!startup.run(commandLinePaths(commandLine.files, startDirectory()), activationToken))
        return startup.exitCode();
    return app.exec();
}

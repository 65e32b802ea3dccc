#include "app/startup.h"
#include "intake/commandline.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    StartArguments arguments(argc, argv);
    // Help and the version need no display: answered before Qt looks for one.
    if (const CommandLine early = readCommandLine(arguments.all()); early.answersAtOnce())
        return answerCommandLine(early);
    QApplication app(arguments.qtArgc(), argv);
    QApplication::setApplicationName(QStringLiteral("Taufwerk"));
    // An unknown option ends the start before anything is listed or handed over.
    const CommandLine commandLine = readCommandLine(arguments.leftByQt(argv));
    if (commandLine.request != CommandLine::Request::Start)
        return answerCommandLine(commandLine);
    Startup startup;
    if (!startup.run(commandLinePaths(commandLine.files, startDirectory())))
        return startup.exitCode();
    return app.exec();
}

#include "app/startup.h"
#include "intake/commandline.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Taufwerk"));
    Startup startup;
    if (!startup.run(commandLinePaths(startArguments(argc, argv), startDirectory())))
        return startup.exitCode();
    return app.exec();
}

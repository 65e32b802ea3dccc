#include "app/module1.h"
#include "intake/commandline.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Taufwerk"));
    Module1 module;
    if (!module.Main(commandLinePaths(startArguments(argc, argv), startDirectory())))
        return module.exitCode();
    return app.exec();
}

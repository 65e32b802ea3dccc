#include "app/activationtoken.h"
#include "app/startup.h"
#include "intake/commandline.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt takes the startup id out of the environment when it connects to the
    // display.
    const QByteArray activationToken = ActivationToken::ofThisStart();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Taufwerk"));
    Startup startup;
    if (!startup.run(commandLinePaths(startArguments(argc, argv), startDirectory()),
                     activationToken))
        return startup.exitCode();
    return app.exec();
}

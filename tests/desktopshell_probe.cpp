#include "export/desktopshell.h"

#include <QCoreApplication>
#include <QStringList>

// Opens the path given with the desktop's application and exits with the
// outcome's number. The desktop tests run it in an environment of their
// own, so each sees a desktop that GIO has not read before.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 255;
    SystemDesktopShell shell(nullptr);
    return int(shell.open(arguments.at(1)));
}

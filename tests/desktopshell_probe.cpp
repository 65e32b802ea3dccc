#include "export/desktopshell.h"

#include <QCoreApplication>
#include <QStringList>

// Opens the path given with the desktop's application and exits with 0 when
// it started, else with 100 plus the shell's code. The desktop tests run it in an environment of
// their own, so each sees a desktop that GIO has not read before.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 255;
    SystemDesktopShell shell(nullptr);
    const std::optional<Failure> failure = shell.open(arguments.at(1));
    return failure ? 100 + failure->code : 0;
}

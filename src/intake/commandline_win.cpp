#include "intake/commandline.h"

#include <QCoreApplication>
#include <QDir>

// Windows passes the command line in UTF-16, which Qt reads as it is.
QStringList startArguments(int, char **)
{
    return QCoreApplication::arguments().mid(1);
}

QString startDirectory()
{
    return QDir::currentPath();
}

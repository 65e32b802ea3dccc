#include "intake/commandline.h"

#include <QDir>

#include <windows.h>

#include <shellapi.h>

// Windows passes the command line in UTF-16, read here as it is, the way Qt
// reads it, before Qt takes its options out of argv.
QStringList startArguments(int, char **)
{
    QStringList arguments;
    int count = 0;
    LPWSTR *given = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!given)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.append(QString::fromWCharArray(given[i]));
    ::LocalFree(given);
    return arguments;
}

QString startDirectory()
{
    return QDir::currentPath();
}

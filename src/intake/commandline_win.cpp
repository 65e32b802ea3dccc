// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/commandline.h"

#include "common/pathbytes.h"

#include <QDir>

#include <windows.h>

#include <shellapi.h>

using namespace Qt::StringLiterals;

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

bool StartArguments::hasOptions() const
{
    for (const QString &argument : all()) {
        if (argument == u"--"_s)
            return false;
        if (argument.startsWith(u'-'))
            return true;
    }
    return false;
}

void StartArguments::forEachPath(const std::function<void(QByteArrayView)> &take) const
{
    const QString directory = startDirectory();
    for (const QString &argument : readCommandLine(all()).files) {
        if (const std::optional<QString> path = commandLinePath(argument, directory))
            take(PathBytes::encode(*path));
    }
}

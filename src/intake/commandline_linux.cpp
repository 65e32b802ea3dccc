// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/commandline.h"

#include "common/pathbytes.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

// argv and the working directory are the file system's own bytes; Qt's
// arguments() and currentPath() would decode them and lose what is not UTF-8.
QStringList startArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(PathBytes::decode(argv[i]));
    return arguments;
}

QString startDirectory()
{
    QByteArray directory(PATH_MAX, '\0');
    while (!::getcwd(directory.data(), size_t(directory.size()))) {
        if (errno != ERANGE)
            return {}; // removed under us
        directory.resize(directory.size() * 2);
    }
    return PathBytes::decode(directory.constData());
}

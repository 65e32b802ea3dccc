// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/commandline.h"

#include "common/pathbytes.h"
#include "intake/dropintake.h"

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

bool StartArguments::hasOptions() const
{
    for (std::size_t i = 1; i < m_given.size(); ++i) {
        const QByteArrayView argument(m_given[i]);
        if (argument == "--")
            return false;
        if (argument.startsWith('-'))
            return true;
    }
    return false;
}

// argv holds the file system's own bytes: an absolute path that is clean
// already is its own path, and no text is made of it only to be spelt in
// bytes again.
void StartArguments::forEachPath(const std::function<void(QByteArrayView)> &take) const
{
    std::optional<QString> directory; // looked up for the first relative path
    bool optionsEnded = false;
    for (std::size_t i = 1; i < m_given.size(); ++i) {
        const QByteArrayView argument(m_given[i]);
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (argument.startsWith('/') && isClean(argument)) {
            take(argument);
        } else {
            if (!directory)
                directory = startDirectory();
            if (const std::optional<QString> path =
                    commandLinePath(PathBytes::decode(argument), *directory))
                take(PathBytes::encode(*path));
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/commandline.h"

#include "common/pathbytes.h"
#include "launch/plainpath.h"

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
    return PathBytes::decode(workingFolder().c_str());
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

// argv holds the file system's own bytes: a plain path is its own path, and
// no text is made of it only to be spelt in bytes again.
void StartArguments::forEachPath(const std::function<void(QByteArrayView)> &take) const
{
    const std::string folder = startFolder();
    std::optional<QString> directory; // looked up for the first argument read as text
    QByteArray joined;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < m_given.size(); ++i) {
        const std::string_view argument(m_given[i]);
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (const std::optional<PlainPath> plain = plainPath(argument, folder)) {
            joined.resize(0);
            joined.append(QByteArrayView(plain->folder));
            joined.append(QByteArrayView(plain->name));
            take(joined);
        } else {
            if (!directory)
                directory = startDirectory();
            if (const std::optional<QString> path =
                    commandLinePath(PathBytes::decode(QByteArrayView(argument)), *directory))
                take(PathBytes::encode(*path));
        }
    }
}

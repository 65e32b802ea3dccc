// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "installfolders.h"
#include "intake/commandline.h"
#include "startup/activationtoken.h"
#include "startup/terminal.h"
#include "startup/withoutwindow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <dlfcn.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The folder this program file is in, with its separator at the end.
QByteArray programFolder()
{
    QByteArray path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    if (length <= 0 || length >= path.size())
        return {};
    path.truncate(length);
    return path.left(path.lastIndexOf('/') + 1);
}

// The window comes in a library of its own, with Qt's widgets, the display's
// libraries and the collation it needs: a start that hands its files over
// loads Qt's core and network modules alone, in under half the time. The
// library is looked for only where the package puts it and beside the
// program, both found from the program's own place: never in the working
// folder or on the library search path, which others may fill.
int showWindow(int argc, char **argv)
{
    using WindowMain = int (*)(int, char **);
    const QByteArray folder = programFolder();
    if (folder.isEmpty()) {
        tellOnStandardError(u"Das Fenster lässt sich nicht laden: Der Ordner des Programms ist "
                            u"unbekannt (/proc/self/exe)."_s);
        return 1;
    }
    QStringList failures;
    for (const char *library :
         {TaufwerkInstall::windowLibraryInstalled, TaufwerkInstall::windowLibraryBuilt}) {
        void *loaded = ::dlopen((folder + library).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!loaded) {
            failures.append(QString::fromLocal8Bit(::dlerror()));
            continue;
        }
        if (auto windowMain = reinterpret_cast<WindowMain>(::dlsym(loaded, "taufwerkWindowMain")))
            return windowMain(argc, argv);
        failures.append(QString::fromLocal8Bit(::dlerror()));
    }
    tellOnStandardError(u"Das Fenster lässt sich nicht laden: "_s + failures.join(u"; "_s));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    {
        StartArguments arguments(argc, argv);
        std::unique_ptr<SingleInstance> instance;
        if (const std::optional<int> exitCode =
                startWithoutWindow(argc, argv, arguments, ActivationToken::ofThisStart(), instance))
            return *exitCode;
        // The lock goes here and the window takes it again: a start that
        // takes it in between is handed this one's files, as it would be a
        // moment later.
    }
    return showWindow(argc, argv);
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "installfolders.h"
#include "launch/handoverwithoutqt.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// The folder this program file is in, with its separator at the end.
std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || std::size_t(length) >= path.size())
        return {};
    path.resize(std::size_t(length));
    return path.substr(0, path.rfind('/') + 1);
}

// Qt writes the same: the local encoding is UTF-8, and so is this file.
int failed(const std::string &reason)
{
    std::fputs(("Taufwerk: Das Fenster lässt sich nicht laden: " + reason + '\n').c_str(), stderr);
    return 1;
}

// Everything else comes in a library of its own, with Qt and the collation
// it needs: a start that hands plain files over loads nothing of it. The
// library is looked for only where the package puts it and beside the
// program, both found from the program's own place: never in the working
// folder or on the library search path, which others may fill.
int runWithQt(int argc, char **argv)
{
    using WindowMain = int (*)(int, char **);
    const std::string folder = programFolder();
    if (folder.empty())
        return failed("Der Ordner des Programms ist unbekannt (/proc/self/exe).");
    std::string failures;
    for (const char *library :
         {TaufwerkInstall::windowLibraryInstalled, TaufwerkInstall::windowLibraryBuilt}) {
        if (!failures.empty())
            failures += "; ";
        void *loaded = ::dlopen((folder + library).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!loaded) {
            failures += ::dlerror();
            continue;
        }
        if (auto windowMain = reinterpret_cast<WindowMain>(::dlsym(loaded, "taufwerkWindowMain")))
            return windowMain(argc, argv);
        failures += ::dlerror();
    }
    return failed(failures);
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = handOverWithoutQt(argc, argv))
        return *exitCode;
    return runWithQt(argc, argv);
}

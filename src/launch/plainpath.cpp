// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/plainpath.h"

#include "launch/cleanpath.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

std::string workingFolder()
{
    // Starts at PATH_MAX and doubles while getcwd reports ERANGE, meaning the buffer was too
    // small.
    std::string folder(PATH_MAX, '\0');
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE)
            return {}; // removed under us
        folder.resize(folder.size() * 2);
    }
    // getcwd ended the path with a NUL; everything from it on is unused room.
    folder.resize(folder.find('\0'));
    return folder;
}

std::string startFolder()
{
    std::string folder = workingFolder();
    // Outside the process's root the kernel answers "(unreachable)/…".
    if (folder.empty() || folder.front() != '/' || !isCleanSlashPath(std::string_view(folder)))
        return {};
    // The root already ends in '/': "/" stays "/", while "/home/u" becomes "/home/u/".
    if (folder != "/")
        folder += '/';
    return folder;
}

// A relative name without a colon is no URL; clean itself, it stays clean
// after a clean folder and its '/'.
std::optional<PlainPath> plainPath(std::string_view argument, std::string_view startFolder)
{
    if (argument.empty() || !isCleanSlashPath(argument))
        return std::nullopt;
    // An absolute path needs no folder: the whole argument is its name.
    if (argument.front() == '/')
        return PlainPath{{}, argument};
    if (startFolder.empty() || argument.find(':') != std::string_view::npos)
        return std::nullopt;
    // For start folder "/home/u/" and "a/b.txt" the path is "/home/u/a/b.txt", of size 15.
    return PlainPath{startFolder, argument};
}

std::optional<std::vector<PlainPath>> plainPaths(int argc, char **argv,
                                                 std::string_view startFolder)
{
    std::vector<PlainPath> paths;
    paths.reserve(std::size_t(argc));
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        // Only the first "--" ends the options; a later one is checked as a path and, being clean
        // and relative, is taken as a file named "--".
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Any argument starting with a dash before "--", "-" alone included, sends the whole
        // command line the Qt way.
        if (!optionsEnded && argument.starts_with('-'))
            return std::nullopt;
        const std::optional<PlainPath> path = plainPath(argument, startFolder);
        if (!path)
            return std::nullopt;
        paths.push_back(*path);
    }
    return paths;
}

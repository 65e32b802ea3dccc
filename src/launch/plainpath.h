// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A path a command line names, at hand from its bytes as they stand: the
// start folder, empty for an absolute path, then the argument itself. Linux
// only, where argv holds the file system's own bytes; no Qt, since the
// program file hands plain command lines over before it has loaded Qt.
struct PlainPath {
    std::string_view folder;
    std::string_view name;

    std::size_t size() const { return folder.size() + name.size(); }
};

// The working folder's bytes; empty when it was removed.
std::string workingFolder();

// The working folder as relative names are put in it: a clean absolute path
// and its '/' ("/" for the root). Empty when it is unknown (removed) or not
// clean.
std::string startFolder();

// The path a file argument names, when its bytes are that path: a clean
// absolute path, or a relative one that is clean once put in startFolder.
// Nothing for any other argument (a URL, anything with a colon, a path to
// clean, an empty one): those are read as text.
std::optional<PlainPath> plainPath(std::string_view argument, std::string_view startFolder);

// The paths of a command line that names files alone, each of them plain;
// nothing when an option stands before "--" or any argument is not plain.
// They point into argv and startFolder, which must outlive them.
std::optional<std::vector<PlainPath>> plainPaths(int argc, char **argv,
                                                 std::string_view startFolder);

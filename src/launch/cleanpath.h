// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether a path spelt with '/' is as cleaning would leave it, in one pass:
// no "." at its start, no "//" and no "/." in it (so no "." or ".." part),
// no "/" at its end but the root's. A name that starts with a dot counts as
// unclean, which only sends it the long way. For any view of characters,
// bytes or UTF-16: the program file checks its command line with it before
// it has Qt.
template <typename View> bool isCleanSlashPath(View path)
{
    if (path.empty() || path.front() == u'.')
        return false;
    const auto last = path.size() - 1;
    for (decltype(path.size()) i = 0; i < last; ++i) {
        if (path[i] == u'/' && (path[i + 1] == u'/' || path[i + 1] == u'.'))
            return false;
    }
    return last == 0 || path[last] != u'/';
}

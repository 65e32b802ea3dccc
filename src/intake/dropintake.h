// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "intake/pathbatch.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

class QMimeData;

// The local files and directories in a drop or a paste, as native paths in the
// order the desktop delivered them: from a URI list, or from the files a GTK
// file manager copied or cut. Anything that is not a local file adds nothing.
PathBatch droppedPaths(const QMimeData *data);

// The native path of one URI, given in the bytes it is spelt in, by the same
// rule: a file URL with no host (or localhost) and an absolute path, with the
// path's own bytes, or on Windows with a share's host, as a UNC path; nothing
// for any other URI.
std::optional<QString> localFilePath(QByteArrayView uri);

// A path as every way in lists it: native separators, no "." or ".." parts,
// no trailing separator but the root's. A ".." after a link goes where the
// kernel takes it, up from the link's target. Nothing for a path holding a
// NUL: no file name holds one, and cut short there, or cleaned past it, it
// would name another file; nothing either for a ".." after a link that leads
// to no folder, nor for a path that names a device (localpath.h).
std::optional<QString> cleanedPath(const QString &path);

// Whether a path given from outside (a command line, a hand-over) is
// absolute. A resource path (":/x") is Qt's own, never a file a desktop hands
// over.
bool isAbsoluteLocalPath(const QString &path);
bool isAbsoluteLocalPath(QByteArrayView path);

// Whether cleanedPath would give the path back as it is. Nearly every path a
// file manager or a shell hands over is clean already; finding that out
// costs a tenth of cleaning it. (The command line's bytes are asked with
// isCleanSlashPath.)
bool isClean(QStringView path);

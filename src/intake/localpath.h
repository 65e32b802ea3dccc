// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The path a file URL's host and percent-decoded path stand for, in the
// program's own spelling of paths; the host is empty for this machine.
// Nothing where the platform reaches no other machine's files by path.
// Platform code: on Linux the bytes are the file system's own, and a host is
// another machine; on Windows they are UTF-8 of a UTF-16 name, after a slash
// before the drive letter, and a host names a share ("\\server\share\…").
std::optional<QString> localPath(QByteArrayView host, QByteArrayView urlPath);

// Whether the path names a device rather than a file or folder, which no row
// may rename. Platform code: on Windows "\\.\…", a "\\?\…" that is no
// drive or share path, and a reserved device name as the last part (CON,
// NUL, …); nothing on Linux, where such names are names.
bool namesDevice(QStringView path);

// The path, where a ".." follows a symbolic link, with the part up to that
// ".." put as the kernel takes it: as the folder the link leads to, so that
// cleaning the path as text then names what the kernel names. Otherwise the
// path as it is. Nothing when such a link leads to no folder: the path names
// no entry. Platform code: Windows takes ".." away by text itself, links or
// not, and has the path back as it is, a drive or share path given in its
// long "\\?\" form spelt plainly.
std::optional<QString> linksBeforeParentsResolved(const QString &path);

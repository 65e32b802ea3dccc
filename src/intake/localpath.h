// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The local path a file URL's percent-decoded path stands for, in the
// program's own spelling of paths. Platform code: on Linux the bytes are the
// file system's own; on Windows they are UTF-8 of a UTF-16 name, after a
// slash before the drive letter.
QString localPath(QByteArrayView urlPath);

// The path, where a ".." follows a symbolic link, with the part up to that
// ".." put as the kernel takes it: as the folder the link leads to, so that
// cleaning the path as text then names what the kernel names. Otherwise the
// path as it is. Nothing when such a link leads to no folder: the path names
// no entry. Platform code: Windows takes ".." away by text itself, links or
// not, and has the path back as it is.
std::optional<QString> linksBeforeParentsResolved(const QString &path);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

// The local path a file URL's percent-decoded path stands for, in the
// program's own spelling of paths. Platform code: on Linux the bytes are the
// file system's own; on Windows they are UTF-8 of a UTF-16 name, after a
// slash before the drive letter.
QString localPath(QByteArrayView urlPath);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/localpath.h"

#include "common/pathbytes.h"

QString localPath(QByteArrayView urlPath)
{
    return PathBytes::decode(urlPath);
}

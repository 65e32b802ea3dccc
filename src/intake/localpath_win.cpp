// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/localpath.h"

// Windows names are UTF-16, so the URL's UTF-8 needs no escapes; "/C:/x"
// names the drive C:.
QString localPath(QByteArrayView urlPath)
{
    QString path = QString::fromUtf8(urlPath);
    if (path.size() >= 3 && path[0] == u'/' && path[1].isLetter() && path[2] == u':')
        path.remove(0, 1);
    return path;
}

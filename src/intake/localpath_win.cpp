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

// Windows makes a full path of every Win32 path by its text (GetFullPathName)
// before it looks up any part: "lnk\..\f" is "f" there, whatever lnk is.
std::optional<QString> linksBeforeParentsResolved(const QString &path)
{
    return path;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/localpath.h"

#include "common/devicename.h"

using namespace Qt::StringLiterals;

namespace {

bool isSlash(QChar c)
{
    return c == u'\\' || c == u'/';
}

// "\\?\" or "\\.\" (either slash) and where it stands: the system's own
// namespaces, which Win32 hands on without making a file path of them.
bool hasNamespacePrefix(QStringView path, QChar mark)
{
    return path.size() >= 4 && isSlash(path[0]) && isSlash(path[1]) && path[2] == mark &&
           isSlash(path[3]);
}

bool startsWithDrive(QStringView path)
{
    return path.size() >= 3 && path[0].isLetter() && path[1] == u':' && isSlash(path[2]);
}

bool startsWithUnc(QStringView path)
{
    return path.size() >= 4 && path.first(3).compare(u"UNC", Qt::CaseInsensitive) == 0 &&
           isSlash(path[3]);
}

// A server's name as a share path holds it: no user, port or other marks,
// and more than a dot.
bool isServerName(QByteArrayView host)
{
    for (const char c : host) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c < 0;
        if (!plain)
            return false;
    }
    return host != "." && host != "..";
}

// "/share/name…": a share no drive letter stands for, and an entry in it to
// rename; the share itself is no entry.
bool holdsShareAndName(QStringView path)
{
    const qsizetype shareEnd = path.indexOf(u'/', 1);
    return shareEnd > 1 && shareEnd + 1 < path.size() && !path.first(shareEnd).contains(u':');
}

} // namespace

// Windows names are UTF-16, so the URL's UTF-8 needs no escapes; "/C:/x"
// names the drive C:, and "file://server/share/x" the share's file
// \\server\share\x, as Qt spells a file dropped from a share.
std::optional<QString> localPath(QByteArrayView host, QByteArrayView urlPath)
{
    QString path = QString::fromUtf8(urlPath);
    if (!host.isEmpty()) {
        if (!isServerName(host) || !holdsShareAndName(path))
            return std::nullopt;
        return u"//"_s + QString::fromUtf8(host) + path;
    }
    if (path.size() >= 3 && path[0] == u'/' && path[1].isLetter() && path[2] == u':')
        path.remove(0, 1);
    return path;
}

// A device opened by its name would be read or written as if it were a file.
bool namesDevice(QStringView path)
{
    if (hasNamespacePrefix(path, u'.'))
        return true;
    if (hasNamespacePrefix(path, u'?')) {
        const QStringView inside = path.sliced(4);
        if (!startsWithDrive(inside) && !startsWithUnc(inside))
            return true;
    }
    qsizetype fileStart = path.size();
    while (fileStart > 0 && !isSlash(path[fileStart - 1]) && path[fileStart - 1] != u':')
        --fileStart;
    return isDeviceName(deviceStem(path.sliced(fileStart)));
}

// Windows makes a full path of every Win32 path by its text (GetFullPathName)
// before it looks up any part: "lnk\..\f" is "f" there, whatever lnk is. The
// long form of a drive or share path is listed as the path itself: the
// rename puts it back where a path needs it.
std::optional<QString> linksBeforeParentsResolved(const QString &path)
{
    if (!hasNamespacePrefix(path, u'?'))
        return path;
    const QStringView inside = QStringView(path).sliced(4);
    if (startsWithUnc(inside))
        return u"\\\\"_s.append(inside.sliced(4));
    return inside.toString();
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/dropintake.h"

#include "common/pathbytes.h"
#include "intake/localpath.h"
#include "launch/cleanpath.h"

#include <QByteArray>
#include <QDir>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

// The URI list the data holds, one URI a line, exactly as the sender wrote
// it: a URI list, or the list GTK file managers copy ("copy" or "cut", then
// the URIs). Plain text adds nothing, even when it reads like a path.
QByteArray uriList(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasFormat(u"text/uri-list"_s))
        return data->data(u"text/uri-list"_s);
    const QString copiedFiles = u"x-special/gnome-copied-files"_s;
    if (!data->hasFormat(copiedFiles))
        return {};
    const QByteArray copied = data->data(copiedFiles);
    const qsizetype firstLineEnd = copied.indexOf('\n');
    // A cut is taken as a copy: files are only ever listed here.
    const QByteArray action =
        copied.first(firstLineEnd < 0 ? copied.size() : firstLineEnd).trimmed();
    if ((action != "copy" && action != "cut") || firstLineEnd < 0)
        return {};
    return copied.sliced(firstLineEnd + 1);
}

// Calls take(line) for each line of list, its line break left off. Windows
// and old senders end the list with a NUL.
template <typename Take> void forEachLine(QByteArrayView list, Take take)
{
    if (list.endsWith('\0'))
        list.chop(1);
    while (!list.isEmpty()) {
        qsizetype end = list.indexOf('\n');
        if (end < 0)
            end = list.size();
        take(list.first(end));
        list = list.sliced(std::min(end + 1, list.size()));
    }
}

bool startsWithCaseless(QByteArrayView text, QByteArrayView start)
{
    return text.size() >= start.size() &&
           text.first(start.size()).compare(start, Qt::CaseInsensitive) == 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = char(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The bytes a URL's path spells. A "%" not followed by two hex digits stands
// for itself, as QUrl reads it; QByteArray::fromPercentEncoding would make a
// byte of whatever follows.
QByteArray percentDecoded(QByteArrayView encoded)
{
    QByteArray decoded(encoded.size(), Qt::Uninitialized);
    char *out = decoded.data();
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            const int high = hexDigit(encoded[i + 1]);
            const int low = hexDigit(encoded[i + 2]);
            if (high >= 0 && low >= 0) {
                *out++ = char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        *out++ = encoded[i];
    }
    decoded.truncate(out - decoded.data());
    return decoded;
}

} // namespace

// Where '/' is the separator, that is all there is to it; QDir would make a
// QFileInfo of each path to ask.
bool isAbsoluteLocalPath(const QString &path)
{
    if (QDir::separator() == u'/')
        return path.startsWith(u'/');
    return !path.startsWith(u':') && QDir::isAbsolutePath(path);
}

bool isAbsoluteLocalPath(QByteArrayView path)
{
    if (QDir::separator() == u'/')
        return path.startsWith('/');
    return isAbsoluteLocalPath(PathBytes::decode(path));
}

bool isClean(QStringView path)
{
    return QDir::separator() == u'/' && isCleanSlashPath(path);
}

PathBatch droppedPaths(const QMimeData *data)
{
    PathBatch paths;
    forEachLine(uriList(data), [&paths](QByteArrayView line) {
        if (const std::optional<QString> path = localFilePath(line))
            paths.append(*path);
    });
    return paths;
}

// A file URI is taken apart here rather than by QUrl: QUrl keeps no bytes
// that are not UTF-8, and parsing 100,000 URLs took it longer than sorting
// them. Only the plain forms file managers send count: "file:" with an
// absolute path, or with an authority that is empty or "localhost"; a query or
// fragment is no part of the path.
std::optional<QString> localFilePath(QByteArrayView uri)
{
    QByteArrayView rest = uri.trimmed();
    if (!startsWithCaseless(rest, "file:"))
        return std::nullopt;
    rest = rest.sliced(5);
    QByteArrayView host;
    if (rest.startsWith("//")) {
        const qsizetype pathStart = rest.indexOf('/', 2);
        if (pathStart < 0)
            return std::nullopt;
        host = rest.sliced(2, pathStart - 2);
        if (host.compare("localhost", Qt::CaseInsensitive) == 0)
            host = {};
        rest = rest.sliced(pathStart);
    }
    for (const char end : {'?', '#'}) {
        if (const qsizetype at = rest.indexOf(end); at >= 0)
            rest = rest.first(at);
    }
    // "file:a.txt" would be taken relative to wherever the program runs.
    if (!rest.startsWith('/'))
        return std::nullopt;
    // A URL always separates with the portable slash; cleanPath drops the
    // trailing one some file managers give directories, but keeps a root.
    const std::optional<QString> path = localPath(host, percentDecoded(rest));
    return path ? cleanedPath(*path) : std::nullopt;
}

std::optional<QString> cleanedPath(const QString &path)
{
    if (PathBytes::namesNoEntry(path))
        return std::nullopt;
    if (isClean(QStringView(path)))
        return path;
    // Text alone cannot tell where a ".." after a link leads.
    const std::optional<QString> resolved = linksBeforeParentsResolved(path);
    if (!resolved || namesDevice(path))
        return std::nullopt;
    QString cleaned = QDir::toNativeSeparators(QDir::cleanPath(*resolved));
    if (namesDevice(cleaned)) // "C:\x\..\NUL" is the device too
        return std::nullopt;
    return cleaned;
}

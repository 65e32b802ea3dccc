#include "intake/dropintake.h"

#include "intake/localpath.h"

#include <QByteArrayList>
#include <QDir>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// A file on this machine: a file URL without a host, or naming localhost.
// "file://server/x" lies on another machine.
bool isOnThisMachine(const QUrl &url)
{
    return url.scheme() == u"file"_s &&
           (url.host().isEmpty() || url.host().compare(u"localhost"_s, Qt::CaseInsensitive) == 0);
}

// The URIs the data holds, one a line, exactly as the sender wrote them: a URI
// list, or the list GTK file managers copy ("copy" or "cut", then the URIs).
// Plain text adds nothing, even when it reads like a path.
QByteArrayList uriLines(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasFormat(u"text/uri-list"_s)) {
        QByteArray list = data->data(u"text/uri-list"_s);
        if (list.endsWith('\0')) // as Windows and old senders end the list
            list.chop(1);
        return list.split('\n');
    }
    const QString copiedFiles = u"x-special/gnome-copied-files"_s;
    if (!data->hasFormat(copiedFiles))
        return {};
    QByteArrayList lines = data->data(copiedFiles).split('\n');
    // A cut is taken as a copy: files are only ever listed here.
    const QByteArray action = lines.takeFirst().trimmed();
    if (action != "copy" && action != "cut")
        return {};
    return lines;
}

// The URL a line spells. Bytes beyond ASCII are percent-encoded first: parsed
// as they stand, any that are not UTF-8 would turn into U+FFFD.
QUrl uriOf(const QByteArray &line)
{
    QByteArray ascii;
    for (const char c : line.trimmed()) {
        if (static_cast<unsigned char>(c) < 0x80)
            ascii += c;
        else
            ascii += '%' + QByteArray(1, c).toHex().toUpper();
    }
    return QUrl::fromEncoded(ascii);
}

} // namespace

PathBatch droppedPaths(const QMimeData *data)
{
    PathBatch paths;
    for (const QByteArray &line : uriLines(data)) {
        if (const std::optional<QString> path = localFilePath(line))
            paths.append(*path);
    }
    return paths;
}

std::optional<QString> localFilePath(const QByteArray &uri)
{
    const QUrl url = uriOf(uri);
    // "file:a.txt" would be taken relative to wherever the program runs.
    const QString encoded = url.path(QUrl::FullyEncoded);
    if (!isOnThisMachine(url) || !encoded.startsWith(u'/'))
        return std::nullopt;
    // The path's own bytes: toLocalFile() would put U+FFFD in place of bytes
    // that are not UTF-8, and the rename would then name another file. A URL
    // always separates with the portable slash; cleanPath drops the trailing
    // one some file managers give directories, but keeps a root.
    const QString path = localPath(QByteArray::fromPercentEncoding(encoded.toLatin1()));
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

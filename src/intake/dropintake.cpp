#include "intake/dropintake.h"

#include "intake/localpath.h"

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

} // namespace

PathBatch droppedPaths(const QMimeData *data)
{
    PathBatch paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (const std::optional<QString> path = localFilePath(url))
            paths.append(*path);
    }
    return paths;
}

std::optional<QString> localFilePath(const QUrl &url)
{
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

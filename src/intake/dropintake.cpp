#include "intake/dropintake.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

QStringList droppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    paths.reserve(urls.size());
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        // A URL always separates with the portable slash; cleanPath drops the
        // trailing one some file managers give directories, but keeps a root.
        const QString path = QDir::toNativeSeparators(QDir::cleanPath(url.toLocalFile()));
        // The list keeps every path for good: an exact copy leaves the
        // decoder's spare room behind (squeeze() would shrink it in place and
        // strand the rest as scraps: a tenth more memory at 100,000 paths).
        paths.append(QString(path.constData(), path.size()));
    }
    return paths;
}

QString proposedExtension(const QString &box, QStringView extension)
{
    if (box.isEmpty() || box == extension)
        return extension.toString();
    return u"*"_s;
}

#include "intake/dropintake.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

PathBatch droppedPaths(const QMimeData *data)
{
    PathBatch paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // A URL always separates with the portable slash; cleanPath drops the
        // trailing one some file managers give directories, but keeps a root.
        paths.append(QDir::toNativeSeparators(QDir::cleanPath(url.toLocalFile())));
    }
    return paths;
}

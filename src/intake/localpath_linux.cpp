#include "intake/localpath.h"

#include "common/pathbytes.h"

QString localPath(QByteArrayView urlPath)
{
    return PathBytes::decode(urlPath);
}

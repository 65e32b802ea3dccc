#pragma once

#include "intake/pathbatch.h"

#include <QString>
#include <QStringView>

#include <optional>

class QMimeData;
class QUrl;

// The local files and directories in a drop, as native paths in the order the
// desktop delivered them. Anything that is not a local file adds nothing.
PathBatch droppedPaths(const QMimeData *data);

// The native path of a file URL with an empty host or localhost and an
// absolute path, with the path's own bytes; nothing for any other URL.
std::optional<QString> localFilePath(const QUrl &url);

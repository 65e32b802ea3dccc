#pragma once

#include "intake/pathbatch.h"

#include <QString>
#include <QStringView>

class QMimeData;

// The local files and directories in a drop, as native paths in the order the
// desktop delivered them. Anything that is not a local file adds nothing.
PathBatch droppedPaths(const QMimeData *data);

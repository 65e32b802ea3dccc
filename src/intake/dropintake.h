#pragma once

#include "intake/pathbatch.h"

#include <QString>
#include <QStringView>

class QMimeData;

// The local files and directories in a drop or a paste, as native paths in the
// order the desktop delivered them: from a URI list, or from the files a GTK
// file manager copied or cut. Anything that is not a local file adds nothing.
PathBatch droppedPaths(const QMimeData *data);

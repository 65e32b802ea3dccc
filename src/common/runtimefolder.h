#pragma once

#include "common/failure.h"

#include <QString>

// The user's runtime folder, where the instance lock and the hand-over's
// socket meet: the file of that name in it, or nothing when the system gives
// no such folder (XDG_RUNTIME_DIR unset), and then runtimeFolderMissing() says
// why, the same words for both.
std::optional<QString> inRuntimeFolder(const QString &name);
Failure runtimeFolderMissing();

#pragma once

#include "intake/pathbatch.h"

#include <QString>
#include <QStringList>

// The files Taufwerk was started with, in the order given, as a drop would
// list them. The desktop passes paths or file URLs; a relative path is taken
// from startDirectory; a URL that names no local file adds nothing.
PathBatch commandLinePaths(const QStringList &arguments, const QString &startDirectory);

// The platform's part: the arguments after the program's name, with every
// byte of a path kept, and the directory the program was started in.
QStringList startArguments(int argc, char **argv);
QString startDirectory();

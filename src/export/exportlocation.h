#pragma once

#include <QString>

// Where the exported list lives: the program directory whenever the user can
// write there (a build, a copy run from its own folder); an installed program
// sits where users cannot write, and then the list goes to the user's data
// folder for the program. Directories come in native separators, without a
// trailing separator.
namespace ExportLocation {

QString directory();
QString chooseDirectory(const QString &programDirectory, const QString &dataDirectory);
// The export file in that directory: "dateiliste.rtf".
QString filePath(const QString &directory);

} // namespace ExportLocation

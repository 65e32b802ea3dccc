// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Where the exported list lives: the program directory when the program runs
// from a build or a portable copy and the user can write there. An installed
// program never writes beside itself, not even as root: a file there belongs
// to no package and outlives the program's removal. Its list, and that of a
// program whose folder is not writable, goes to the user's data folder for
// the program. Directories come in native separators, without a trailing
// separator.
namespace ExportLocation {

QString directory();
QString chooseDirectory(const QString &programDirectory, const QString &dataDirectory);
// Whether the program in this directory is an installed one: it sits in one
// of the installed program folders given, in a bin folder whose share
// folder holds the menu entry an installation puts there, or beside the
// uninstaller the Windows setup writes.
bool isInstalled(const QString &programDirectory, const QStringList &installedFolders);
// The folders an installation puts the program in: this build's own install
// folder, and the system's and the local administrator's.
QStringList installedFolders();
// The export file in that directory: "dateiliste.rtf".
QString filePath(const QString &directory);

} // namespace ExportLocation

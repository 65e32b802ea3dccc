// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/exportlocation.h"

#include "installfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

// Trying is the one test that holds everywhere: permission bits say nothing
// about a read-only mount, and Windows does not look at ACLs by default.
bool canWriteIn(const QString &directory)
{
    QTemporaryFile probe(QDir(directory).filePath(u"taufwerk-XXXXXX"_s));
    return probe.open();
}

QString canonical(const QString &directory)
{
    const QString path = QFileInfo(directory).canonicalFilePath();
    return path.isEmpty() ? QDir::cleanPath(QDir::fromNativeSeparators(directory)) : path;
}

} // namespace

namespace ExportLocation {

QString directory()
{
    // The local, not the roaming folder on Windows (%LOCALAPPDATA%\Taufwerk):
    // the list belongs to this machine's files. Linux has one folder for both.
    return chooseDirectory(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                           QDir::toNativeSeparators(QStandardPaths::writableLocation(
                               QStandardPaths::AppLocalDataLocation)));
}

QString chooseDirectory(const QString &programDirectory, const QString &dataDirectory)
{
    if (isInstalled(programDirectory, installedFolders()))
        return dataDirectory;
    return canWriteIn(programDirectory) ? programDirectory : dataDirectory;
}

bool isInstalled(const QString &programDirectory, const QStringList &installedFolders)
{
    const QString program = canonical(programDirectory);
    for (const QString &folder : installedFolders) {
        if (canonical(folder) == program)
            return true;
    }
    // Installed under another prefix, or unpacked from the package: the menu
    // entry sits beside the program as the installation lays it out.
    const QDir bin(program);
    if (bin.dirName() == u"bin"_s &&
        QFileInfo(bin.filePath(u"../share/applications/taufwerk.desktop"_s)).isFile())
        return true;
    // Installed by the Windows setup, for everyone or only for this user: its
    // uninstaller sits beside the program and removes the folder as it found
    // it, so a list written there would be left behind or taken with it.
    return QFileInfo(bin.filePath(u"Uninstall.exe"_s)).isFile();
}

QStringList installedFolders()
{
    return {QString::fromUtf8(TaufwerkInstall::binDirectory), u"/usr/bin"_s, u"/usr/local/bin"_s};
}

QString filePath(const QString &directory)
{
    return directory + QDir::separator() + u"dateiliste.rtf"_s;
}

} // namespace ExportLocation

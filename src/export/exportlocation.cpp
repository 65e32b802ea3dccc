#include "export/exportlocation.h"

#include <QCoreApplication>
#include <QDir>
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
    return canWriteIn(programDirectory) ? programDirectory : dataDirectory;
}

QString filePath(const QString &directory)
{
    return directory + QDir::separator() + u"dateiliste.rtf"_s;
}

} // namespace ExportLocation

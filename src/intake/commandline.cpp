#include "intake/commandline.h"

#include "common/pathbytes.h"
#include "intake/dropintake.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// "file:///…", "http://…": a scheme of two or more characters, the first a
// letter, then a colon. One letter before the colon is a Windows drive.
bool isUrl(QStringView argument)
{
    const qsizetype colon = argument.indexOf(u':');
    if (colon < 2 || !isAsciiLetter(argument.front()))
        return false;
    for (const QChar c : argument.first(colon)) {
        if (!isAsciiLetter(c) && !c.isDigit() && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

// A resource path (":/x") is Qt's own, never a file a desktop hands over.
bool isAbsolutePath(const QString &argument)
{
    return !argument.startsWith(u':') && QDir::isAbsolutePath(argument);
}

} // namespace

PathBatch commandLinePaths(const QStringList &arguments, const QString &startDirectory)
{
    PathBatch paths;
    for (const QString &argument : arguments) {
        const bool absolute = isAbsolutePath(argument);
        std::optional<QString> path;
        if (!absolute && isUrl(argument)) {
            // The same rule as for a drop.
            path = localFilePath(PathBytes::encode(argument));
        } else if (absolute) {
            path = cleanedPath(argument);
        } else if (!argument.isEmpty() && !startDirectory.isEmpty()) {
            // Without a start directory (it was removed) a relative path names nothing.
            path = cleanedPath(startDirectory + u'/' + argument);
        }
        // What names no local file is left out here, so that a running
        // Taufwerk is handed the others.
        if (path)
            paths.append(*path);
    }
    return paths;
}

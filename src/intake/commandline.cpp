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

const QString optionEnd = u"--"_s;

// How many arguments stand before "--": all of them when there is none.
qsizetype beforeOptionEnd(const QStringList &arguments)
{
    const qsizetype end = arguments.indexOf(optionEnd);
    return end < 0 ? arguments.size() : end;
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    CommandLine read;
    const qsizetype end = beforeOptionEnd(arguments);
    for (qsizetype i = 0; i < end; ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(u'-')) {
            read.files.append(argument);
        } else if (argument == u"--help"_s || argument == u"-h"_s) {
            return {CommandLine::Request::Help, {}, {}};
        } else if (argument == u"--version"_s) {
            return {CommandLine::Request::Version, {}, {}};
        } else {
            return {CommandLine::Request::UnknownOption, {}, argument};
        }
    }
    if (end < arguments.size())
        read.files += arguments.sliced(end + 1);
    return read;
}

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

StartArguments::StartArguments(int argc, char **argv)
    : m_all(startArguments(argc, argv)), m_given(argv, argv + argc),
      m_qtArgc(argc > 0 ? 1 + int(beforeOptionEnd(m_all)) : 0)
{
}

// Qt closes the gaps it leaves in argv and keeps the pointers of the others.
QStringList StartArguments::leftByQt(char **argv) const
{
    const qsizetype shown = beforeOptionEnd(m_all);
    QStringList left;
    int kept = 1;
    for (qsizetype i = 0; i < shown; ++i) {
        if (kept < m_qtArgc && argv[kept] == m_given[std::size_t(i + 1)]) {
            left.append(m_all.at(i));
            ++kept;
        }
    }
    return left + m_all.sliced(shown);
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/commandline.h"

#include "common/pathbytes.h"
#include "intake/dropintake.h"
#include "intake/localpath.h"

#include <algorithm>
#include <cstring>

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

const QString optionEnd = u"--"_s;

// How many arguments stand before "--": all of them when there is none.
qsizetype beforeOptionEnd(const QStringList &arguments)
{
    const qsizetype end = arguments.indexOf(optionEnd);
    return end < 0 ? arguments.size() : end;
}

// Qt's own options, as QApplication and its platforms read them, and whether
// the argument after one is its value.
struct QtOption {
    QLatin1StringView name;
    bool takesValue;
};
constexpr QtOption qtOptions[] = {
    {"style"_L1, true},
    {"stylesheet"_L1, true},
    {"platform"_L1, true},
    {"platformtheme"_L1, true},
    {"platformpluginpath"_L1, true},
    {"plugin"_L1, true},
    {"qwindowgeometry"_L1, true},
    {"geometry"_L1, true},
    {"qwindowtitle"_L1, true},
    {"title"_L1, true},
    {"qwindowicon"_L1, true},
    {"icon"_L1, true},
    {"display"_L1, true},
    {"name"_L1, true},
    {"session"_L1, true},
    {"visual"_L1, true},
    {"reverse"_L1, false},
    {"widgetcount"_L1, false},
    {"testability"_L1, false},
    {"sync"_L1, false},
    {"nograb"_L1, false},
    {"dograb"_L1, false},
    {"qmljsdebugger"_L1, false},
};

// How many arguments Qt's option at i spans, its value included; none when
// the argument is no option of Qt's. Qt reads "--style" as "-style", and
// takes "-style=fusion" in one.
qsizetype qtOptionSpan(const QStringList &arguments, qsizetype i)
{
    QStringView argument = arguments.at(i);
    if (argument.startsWith(u"--"))
        argument = argument.sliced(1);
    if (!argument.startsWith(u'-'))
        return 0;
    argument = argument.sliced(1);
    const qsizetype equals = argument.indexOf(u'=');
    const QStringView name = equals < 0 ? argument : argument.first(equals);
    for (const QtOption &option : qtOptions) {
        if (name == option.name)
            return option.takesValue && equals < 0 && i + 1 < arguments.size() ? 2 : 1;
    }
    return 0;
}

// How many arguments stand before the first file name: options, Qt's with
// their values. Only these are Qt's to take; a file named "-style" among the
// files is a file, and the name after it is no style.
qsizetype beforeFirstName(const QStringList &arguments)
{
    const qsizetype end = beforeOptionEnd(arguments);
    qsizetype i = 0;
    while (i < end && arguments.at(i).startsWith(u'-'))
        i += std::max(qsizetype(1), qtOptionSpan(arguments, i));
    return std::min(i, end);
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    CommandLine read;
    const qsizetype end = beforeOptionEnd(arguments);
    for (qsizetype i = 0; i < end; ++i) {
        const QString &argument = arguments.at(i);
        // Qt is not shown its options after the first file name: there they
        // name files.
        if (!argument.startsWith(u'-') || (!read.files.isEmpty() && qtOptionSpan(arguments, i))) {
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
        // What names no local file is left out here, so that a running
        // Taufwerk is handed the others.
        if (const std::optional<QString> path = commandLinePath(argument, startDirectory))
            paths.append(*path);
    }
    return paths;
}

std::optional<QString> commandLinePath(const QString &argument, const QString &startDirectory)
{
    // Taken in the start directory, "\\?\GLOBALROOT\…" would no longer read as one.
    if (namesDevice(argument))
        return std::nullopt;
    const bool absolute = isAbsoluteLocalPath(argument);
    if (!absolute && isUrl(argument))
        return localFilePath(PathBytes::encode(argument)); // the same rule as for a drop
    if (absolute)
        return cleanedPath(argument);
    // Without a start directory (it was removed) a relative path names nothing.
    if (argument.isEmpty() || startDirectory.isEmpty())
        return std::nullopt;
    return cleanedPath(startDirectory + u'/' + argument);
}

StartArguments::StartArguments(int argc, char **argv) : m_given(argv, argv + argc) {}

qsizetype StartArguments::byteSize() const
{
    qsizetype size = 0;
    for (std::size_t i = 1; i < m_given.size(); ++i)
        size += qsizetype(std::strlen(m_given[i]));
    return size;
}

const QStringList &StartArguments::all() const
{
    if (!m_all)
        m_all = startArguments(int(m_given.size()), const_cast<char **>(m_given.data()));
    return *m_all;
}

int &StartArguments::qtArgc() const
{
    if (m_qtArgc < 0)
        m_qtArgc = m_given.empty() ? 0 : 1 + int(beforeFirstName(all()));
    return m_qtArgc;
}

// Qt closes the gaps it leaves in argv and keeps the pointers of the others.
QStringList StartArguments::leftByQt(char **argv) const
{
    const qsizetype shown = beforeFirstName(all());
    QStringList left;
    int kept = 1;
    for (qsizetype i = 0; i < shown; ++i) {
        if (kept < qtArgc() && argv[kept] == m_given[std::size_t(i + 1)]) {
            left.append(m_all->at(i));
            ++kept;
        }
    }
    return left + m_all->sliced(shown);
}

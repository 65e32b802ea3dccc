#include "rename/batchrename.h"

#include "common/pathbytes.h"
#include "rename/pathparts.h"
#include "rename/renameentry.h"

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

NewNameFault partFault(QStringView part)
{
    if (part.isEmpty())
        return NewNameFault::EmptyPart;
    if (part == u".")
        return NewNameFault::DotPart;
    if (part == u"..")
        return NewNameFault::LeavesDirectory;
    return NewNameFault::None;
}

} // namespace

NewNameFault newNameFault(QStringView newName, QChar separator)
{
    // The worst part decides: leaving the directory before an empty part.
    NewNameFault worst = NewNameFault::None;
    qsizetype partStart = 0;
    for (qsizetype i = 0; i <= newName.size(); ++i) {
        if (i < newName.size() && newName[i] != separator && newName[i] != u'/')
            continue;
        worst = std::max(worst, partFault(newName.sliced(partStart, i - partStart)));
        partStart = i + 1;
    }
    return worst;
}

QString newNameFaultText(NewNameFault fault)
{
    switch (fault) {
    case NewNameFault::None:
        break;
    case NewNameFault::EmptyPart:
        return u"der neue Name hat einen leeren Teil"_s;
    case NewNameFault::DotPart:
        return u"der neue Name hat einen Teil „.“"_s;
    case NewNameFault::LeavesDirectory:
        return u"der neue Name führt aus dem Ordner hinaus"_s;
    }
    return {};
}

int BatchRename::renameRow(const QString &oldPath, const QString &newName)
{
    ++m_rowCount;
    if (newName.isEmpty())
        return 0;
    const PathParts parts = PathParts::of(oldPath, m_separator);
    if (parts.fileName(oldPath) == newName)
        return 0;
    // Such a name is never tried: the disk would take it to another directory.
    if (const NewNameFault fault = newNameFault(newName, m_separator);
        fault != NewNameFault::None) {
        if (countFailure())
            m_listed.append({oldPath, newName, newNameFaultText(fault)});
        return EINVAL;
    }
    m_newPath.resize(0); // keeps the capacity
    m_newPath.append(parts.directory(oldPath)).append(newName);
    const RenameResult result = m_renamer.rename(oldPath, m_newPath);
    if (result.error != 0 && countFailure())
        m_listed.append({oldPath, newName,
                         isLinkedFolder(result.error)
                             ? u"ein Ordner im neuen Namen ist eine Verknüpfung"_s
                             : result.reason()});
    return result.error;
}

// Only the first failures are kept with their reason; the others are counted.
bool BatchRename::countFailure()
{
    return ++m_failureCount <= listedFailures;
}

namespace {

QString headline(qsizetype failed, qsizetype total)
{
    if (total == 1)
        return u"1 von 1 Eintrag konnte nicht umbenannt werden:"_s;
    if (failed == 1)
        return u"1 von %1 Einträgen konnte nicht umbenannt werden:"_s.arg(total);
    return u"%1 von %2 Einträgen konnten nicht umbenannt werden:"_s.arg(failed).arg(total);
}

QString unlisted(qsizetype count)
{
    if (count == 1)
        return u"und 1 weiterer Eintrag."_s;
    return u"und %1 weitere Einträge."_s.arg(count);
}

} // namespace

QString BatchRename::failureReport() const
{
    if (m_failureCount == 0)
        return {};
    const QChar lineBreak(u'\n');
    QString report = headline(m_failureCount, m_rowCount);
    for (const Failure &failure : m_listed) {
        const QString oldName =
            PathParts::of(failure.oldPath, m_separator).fileName(failure.oldPath).toString();
        report.append(lineBreak).append(PathBytes::displayed(oldName)).append(u" → "_s);
        report.append(PathBytes::displayed(failure.newName));
        report.append(u": "_s).append(PathBytes::displayed(failure.reason));
    }
    if (m_failureCount > m_listed.size())
        report += lineBreak + unlisted(m_failureCount - m_listed.size());
    return report;
}

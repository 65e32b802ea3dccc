#include "rename/batchrename.h"

#include "common/pathbytes.h"
#include "rename/pathparts.h"
#include "rename/renameentry.h"

using namespace Qt::StringLiterals;

int BatchRename::renameRow(const QString &oldPath, const QString &newName)
{
    ++m_rowCount;
    if (newName.isEmpty())
        return 0;
    const PathParts parts = PathParts::of(oldPath, m_separator);
    if (parts.fileName(oldPath) == newName)
        return 0;
    m_newPath.resize(0); // keeps the capacity
    m_newPath.append(parts.directory(oldPath)).append(newName);
    const int error = m_renamer.rename(oldPath, parts.fileStart, m_newPath);
    if (error == 0)
        return 0;
    if (m_failureCount < listedFailures)
        m_listed.append({oldPath, newName, error});
    ++m_failureCount;
    return error;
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
    const QChar lineBreak(13);
    QString report = headline(m_failureCount, m_rowCount);
    for (const Failure &failure : m_listed) {
        const QString oldName =
            PathParts::of(failure.oldPath, m_separator).fileName(failure.oldPath).toString();
        report.append(lineBreak).append(PathBytes::displayed(oldName)).append(u" → "_s);
        report.append(PathBytes::displayed(failure.newName));
        report.append(u": "_s).append(renameErrorText(failure.error));
    }
    if (m_failureCount > m_listed.size())
        report += lineBreak + unlisted(m_failureCount - m_listed.size());
    return report;
}

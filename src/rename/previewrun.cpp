#include "rename/previewrun.h"

#include "rename/pathparts.h"

PreviewRun::PreviewRun(QStringView mask, const QString &extensionBox, QChar separator)
    : m_mask(mask), m_extension(extensionBox),
      m_ownExtension(extensionBox.isEmpty() || extensionBox == u"*"), m_separator(separator),
      m_laterRowStart(m_mask.stateAfterRow(m_firstRowStart))
{
}

QString PreviewRun::newName(QStringView path, qsizetype row) const
{
    const PathParts parts = PathParts::of(path, m_separator);
    const QStringView baseName = parts.baseName(path);
    const QStringView extension = m_ownExtension ? parts.extension(path) : QStringView(m_extension);
    const bool withExtension = !m_ownExtension || parts.hasExtension();
    const MaskState start = row == 0 ? m_firstRowStart : m_laterRowStart;

    QString name;
    name.reserve(m_mask.resultBound(baseName.size(), start) + 1 + extension.size());
    m_mask.apply(baseName, row, start, name);
    if (withExtension) {
        name += u'.';
        name += extension;
    }
    return name;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/previewrun.h"

#include "rename/pathparts.h"

#include <algorithm>

PreviewRun::PreviewRun(QStringView mask, const QString &extensionBox, QChar separator)
    : m_source(mask.toString()), m_mask(mask), m_dottedExtension(u'.' + extensionBox),
      m_ownExtension(extensionBox.isEmpty() || extensionBox == u"*"), m_separator(separator),
      m_laterRowStart(m_mask.stateAfterRow(m_firstRowStart))
{
}

QString PreviewRun::newName(QStringView path, qsizetype row) const
{
    QString name;
    appendNewName(path, row, name);
    return name;
}

void PreviewRun::appendNewName(QStringView path, qsizetype row, QString &out) const
{
    appendNewNameOfFile(PathParts::of(path, m_separator).fileName(path), row, out);
}

void PreviewRun::appendNewNameOfFile(QStringView fileName, qsizetype row, QString &out) const
{
    const PathParts parts = PathParts::ofFileName(fileName);
    const QStringView baseName = parts.baseName(fileName);
    // "." and the extension in one piece, straight from the name or the box.
    QStringView dottedExtension = m_dottedExtension;
    if (m_ownExtension)
        dottedExtension = parts.hasExtension() ? fileName.sliced(parts.dot) : QStringView();
    const MaskState start = row == 0 ? m_firstRowStart : m_laterRowStart;

    // The name goes into room for the longest it can be, which is then cut
    // to its length: two size changes a row rather than one growth a step.
    const qsizetype at = out.size();
    const qsizetype room = m_mask.resultBound(baseName.size(), start);
    out.resize(at + room + dottedExtension.size());
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data()) + at;
    char16_t *end = m_mask.write(baseName, row, start, begin);
    Q_ASSERT(end - begin <= room);
    end = std::copy(dottedExtension.utf16(), dottedExtension.utf16() + dottedExtension.size(), end);
    out.truncate(end - reinterpret_cast<const char16_t *>(out.constData()));
}

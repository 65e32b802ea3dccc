// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/previewrun.h"

#include "rename/pathparts.h"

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
    const PathParts parts = PathParts::of(path, m_separator);
    const QStringView baseName = parts.baseName(path);
    // "." and the extension in one piece, straight from the path or the box.
    QStringView dottedExtension = m_dottedExtension;
    if (m_ownExtension)
        dottedExtension = parts.hasExtension() ? path.sliced(parts.dot) : QStringView();
    const MaskState start = row == 0 ? m_firstRowStart : m_laterRowStart;

    // A fresh name gets all its room at once; a longer text grows by itself.
    if (out.isEmpty())
        out.reserve(m_mask.resultBound(baseName.size(), start) + dottedExtension.size());
    m_mask.apply(baseName, row, start, out);
    out += dottedExtension;
}

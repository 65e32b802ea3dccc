// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rename/renamemask.h"

#include <QChar>
#include <QString>
#include <QStringView>

// One run of the preview: the mask and the extension box as they were at a
// key release. Any row's new name follows from its path and its index alone,
// so a long list need not be walked to show or use a few of its rows.
class PreviewRun {
public:
    PreviewRun(QStringView mask, const QString &extensionBox, QChar separator);

    // Runs of the same mask and extension box give every row the same name.
    friend bool operator==(const PreviewRun &a, const PreviewRun &b)
    {
        return a.m_source == b.m_source && a.m_dottedExtension == b.m_dottedExtension &&
               a.m_separator == b.m_separator;
    }

    // While the mask ends inside an open counter the run writes no row.
    bool writesRows() const { return !m_mask.endsInsideCounter(); }

    // The new name of the entry at path in the given row: the mask's result,
    // then "." and the extension. The extension is the entry's own when the
    // box is empty or exactly "*", otherwise the box's text as typed. An entry
    // whose file name holds no "." (a directory, a README) has no own
    // extension: it gets the mask's result alone, unless the box gives one.
    QString newName(QStringView path, qsizetype row) const;
    // The same, appended to out: a long list written out needs no string per row.
    void appendNewName(QStringView path, qsizetype row, QString &out) const;
    // The same for a file name alone, which holds no separator: the list
    // keeps its rows' file names apart from their folders.
    void appendNewNameOfFile(QStringView fileName, qsizetype row, QString &out) const;

private:
    QString m_source; // the mask as typed
    RenameMask m_mask;
    QString m_dottedExtension; // "." and the box's text, unless each keeps its own
    bool m_ownExtension;
    QChar m_separator;
    MaskState m_firstRowStart;
    MaskState m_laterRowStart; // every row after the first begins alike
};

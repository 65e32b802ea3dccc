// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QStringView>

#include <string_view>

// A listed path taken apart at its last separator and at the last "." of its
// file name. The separator is a parameter: the platform's own in the program,
// and either one in tests.
struct PathParts {
    qsizetype fileStart = 0; // index of the file name's first character
    qsizetype dot = -1;      // index of the file name's last ".", -1 when it has none

    static PathParts of(QStringView path, QChar separator);
    // The same for a file name alone, which holds no separator.
    static PathParts ofFileName(QStringView fileName);

    // Everything up to and including the last separator; empty when there is none.
    QStringView directory(QStringView path) const { return path.left(fileStart); }
    // Everything after the last separator; empty for a path ending in one.
    QStringView fileName(QStringView path) const { return path.mid(fileStart); }
    bool hasExtension() const { return dot >= 0; }
    // After the file name's last "."; empty when the file name has none.
    QStringView extension(QStringView path) const
    {
        return hasExtension() ? path.mid(dot + 1) : QStringView();
    }
    // The file name up to its last "."; the whole file name when it has none.
    QStringView baseName(QStringView path) const
    {
        return hasExtension() ? path.mid(fileStart, dot - fileStart) : fileName(path);
    }
};

inline PathParts PathParts::ofFileName(QStringView fileName)
{
    const std::u16string_view text(fileName.utf16(), size_t(fileName.size()));
    const size_t dotAt = text.rfind(u'.');
    return {0, dotAt == text.npos ? -1 : qsizetype(dotAt)};
}

inline PathParts PathParts::of(QStringView path, QChar separator)
{
    // Every row's new name takes a path apart, so this runs 100,000 times per
    // export or rename of a long list: the standard library's search for one
    // character is several times faster here than QStringView::lastIndexOf.
    const std::u16string_view text(path.utf16(), size_t(path.size()));
    const size_t separatorAt = text.rfind(separator.unicode());
    const qsizetype fileStart = separatorAt == text.npos ? 0 : qsizetype(separatorAt) + 1;
    PathParts parts = ofFileName(path.sliced(fileStart));
    parts.fileStart = fileStart;
    if (parts.hasExtension())
        parts.dot += fileStart;
    return parts;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QStringView>

#include <string_view>

// Whether c separates a path's parts. "/" does everywhere; the platform's own
// separator, the parameter, is another one only on Windows, which takes "\"
// and "/" alike. The separator is the platform's own in the program, and
// either one in tests, so that Windows' paths are taken apart on Linux too.
inline bool isSeparator(QChar c, QChar separator)
{
    return c == u'/' || c == separator;
}

// The index of the path's last separator, -1 where it has none. Every split
// of a path, a new name or a folder goes through here, so that the check,
// the plan, the reasons and the rename all find the same folder.
inline qsizetype lastSeparator(QStringView path, QChar separator);
// The index of the first separator at or after from, -1 where none follows.
inline qsizetype nextSeparator(QStringView path, qsizetype from, QChar separator);

// A listed path taken apart at its last separator and at the last "." of its
// file name.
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

inline qsizetype lastSeparator(QStringView path, QChar separator)
{
    // Every row's new name takes a path apart, so this runs 100,000 times per
    // export or rename of a long list: the standard library's search for one
    // character is several times faster here than QStringView::lastIndexOf.
    // A second separator is looked for only after the last of the first.
    const std::u16string_view text(path.utf16(), size_t(path.size()));
    const size_t own = text.rfind(separator.unicode());
    if (separator == u'/')
        return own == text.npos ? -1 : qsizetype(own);
    const size_t after = own == text.npos ? 0 : own + 1;
    const size_t slash = text.substr(after).rfind(u'/');
    if (slash != text.npos)
        return qsizetype(after + slash);
    return own == text.npos ? -1 : qsizetype(own);
}

inline qsizetype nextSeparator(QStringView path, qsizetype from, QChar separator)
{
    if (separator == u'/')
        return path.indexOf(separator, from);
    for (qsizetype i = from; i < path.size(); ++i) {
        if (isSeparator(path[i], separator))
            return i;
    }
    return -1;
}

inline PathParts PathParts::of(QStringView path, QChar separator)
{
    const qsizetype fileStart = lastSeparator(path, separator) + 1;
    PathParts parts = ofFileName(path.sliced(fileStart));
    parts.fileStart = fileStart;
    if (parts.hasExtension())
        parts.dot += fileStart;
    return parts;
}

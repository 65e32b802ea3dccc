// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A path is the exact bytes the file system holds. Inside the program it is a
// QString: valid UTF-8 decoded as usual, and every byte that is not part of
// valid UTF-8 held as one lone surrogate, U+DC80 plus the byte (the
// "surrogate escape"). Turning the string back gives the same bytes, so a
// file whose name is Latin-1 (from an old disk or a Windows share) is renamed
// as itself and never mistaken for a sibling named with U+FFFD.
//
// This is the one conversion between the bytes and the string of a path the
// user's files are named by. The program's own files (the instance's lock,
// the export file) have paths Qt made, decoded with QFile::decodeName; those
// go back to bytes with QFile::encodeName, its inverse. Windows names are
// UTF-16 and are never spelt in bytes; there only the display and the mask's
// character steps meet lone surrogates.
class PathBytes {
public:
    static QString decode(QByteArrayView bytes);
    static QByteArray encode(QStringView path);

    // encode() into out, which must hold room for maxEncodedSize(path.size())
    // bytes; answers where the bytes end. For spelling a path on the stack.
    static char *encodeInto(QStringView path, char *out);
    static constexpr qsizetype maxEncodedSize(qsizetype length) { return 3 * length; }

    // The path as a person is shown it: each escaped byte, and any other
    // lone surrogate, as U+FFFD.
    static QString displayed(const QString &path);

    // A path or name holding a NUL names no entry: cut short at it, as every
    // system call would, it would name another one. Every way in and every
    // call on the disk asks this one rule.
    static bool namesNoEntry(QStringView path) { return path.contains(QChar(u'\0')); }

    static bool isEscape(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }
    // Whether text[i] is half of a surrogate pair without the other half, as
    // an escaped byte is.
    static bool isLoneSurrogate(QStringView text, qsizetype i);
};

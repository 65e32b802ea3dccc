// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The rename that never replaces: the cases every platform's rename primitive
// meets alike, each failing with the code the platform's system gives for it
// (Errors). Each platform's own cases stand beside the table in its test.
// Entries in the notation of filetree.h ("d/" a folder, "b=a" the file that
// was "a").

#include <QList>
#include <QString>
#include <QStringList>

namespace NeverReplace {

// The codes a platform's system gives where the new name is taken, the entry
// is missing, the new name's folder is missing, a directory would move into
// itself, a name is too long, and a name is none at all.
struct Errors {
    int exists;
    int missing;
    int noFolder;
    int intoItself;
    int tooLong;
    int badName;
};

struct Case {
    const char *name;
    QStringList entries;
    QString from;
    QString to;
    int error; // 0: renamed
    QStringList after;
};

// Where a renamed directory loses what it holds (fusefat), its directories
// are empty.
enum class Directories { WithContent, Empty };

inline QList<Case> cases(const Errors &errors, Directories directories = Directories::WithContent)
{
    using namespace Qt::StringLiterals;
    using L = QStringList;
    const bool full = directories == Directories::WithContent;
    const L dir = full ? L{u"d/"_s, u"d/f"_s} : L{u"d/"_s};
    return {
        {"file", L{u"a.txt"_s}, u"a.txt"_s, u"b.txt"_s, 0, L{u"b.txt=a.txt"_s}},
        {full ? "directory with its content" : "empty directory", dir, u"d"_s, u"e"_s, 0,
         full ? L{u"e/"_s, u"e/f=d/f"_s} : L{u"e/"_s}},
        {"into a subdirectory", L{u"a"_s, u"d/"_s}, u"a"_s, u"d/b"_s, 0, L{u"d/"_s, u"d/b=a"_s}},
        {"onto a file", L{u"a"_s, u"b"_s}, u"a"_s, u"b"_s, errors.exists, L{u"a=a"_s, u"b=b"_s}},
        {"onto a directory", L{u"a"_s, u"d/"_s}, u"a"_s, u"d"_s, errors.exists,
         L{u"a=a"_s, u"d/"_s}},
        {"directory onto an empty directory", L{u"d/"_s, u"e/"_s}, u"d"_s, u"e"_s, errors.exists,
         L{u"d/"_s, u"e/"_s}},
        {"directory onto a file", L{u"d/"_s, u"f"_s}, u"d"_s, u"f"_s, errors.exists,
         L{u"d/"_s, u"f=f"_s}},
        {"missing", L{u"a"_s}, u"x"_s, u"y"_s, errors.missing, L{u"a=a"_s}},
        {"into a missing directory", L{u"a"_s}, u"a"_s, u"none/a"_s, errors.noFolder, L{u"a=a"_s}},
        {"directory into itself", L{u"d/"_s}, u"d"_s, u"d/e"_s, errors.intoItself, L{u"d/"_s}},
    };
}

// New names no file system takes, which a platform tries where it can show
// its system's own answer.
inline QList<Case> refusedNames(const Errors &errors)
{
    using namespace Qt::StringLiterals;
    using L = QStringList;
    return {
        {"name too long", L{u"a"_s}, u"a"_s, QString(256, u'x'), errors.tooLong, L{u"a=a"_s}},
        // Cut short at the NUL, this would name "b".
        {"NUL in the new name", L{u"a"_s}, u"a"_s, u"b\0c"_s, errors.badName, L{u"a=a"_s}},
    };
}

} // namespace NeverReplace

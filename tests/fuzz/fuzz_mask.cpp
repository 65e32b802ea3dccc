// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filelistmodel.h"
#include "common/pathbytes.h"
#include "fullrun.h"
#include "rename/pathparts.h"
#include "rename/previewrun.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

// Fuzzes the mask walk and the decomposition of paths with any text at all:
// lone surrogates, control characters, long masks and very long names.
//
// An input is one flag byte, then UTF-16 code units (little-endian) for the
// mask, the extension box and the paths, each ended by U+FFFF. The flag byte
// picks the separator (bit 0) and how often the paths are listed (bits 1-3),
// so that row indexes reach past one digit.

namespace {

struct Input {
    QString mask;
    QString box;
    QChar separator;
    QStringList paths;
};

Input decode(const uint8_t *data, size_t size)
{
    Input input;
    if (size == 0)
        return input;
    const uint8_t flags = data[0];
    input.separator = flags & 1 ? u'\\' : u'/';
    QStringList fields(1);
    for (size_t at = 1; at + 1 < size; at += 2) {
        const char16_t unit = char16_t(data[at] | data[at + 1] << 8);
        if (unit == 0xFFFF)
            fields.append(QString());
        else
            fields.last().append(QChar(unit));
    }
    // The step-by-step walk reads an open counter anew at each of its
    // characters, so a row may cost the square of the mask's length. Bounding
    // the mask and the rows keeps each input quick, so that a minute tries
    // many inputs, not a few huge ones; the window tests take a mask of
    // 100,000 characters.
    constexpr qsizetype longestMask = 1024, walkBudget = 1 << 20, mostRows = 1024;
    input.mask = fields.value(0).left(longestMask);
    input.box = fields.value(1);
    // A path reaches the list as bytes: whatever the fuzzer spells, the list
    // holds valid text and escaped bytes, never another lone surrogate.
    QStringList paths;
    for (const QString &path : fields.mid(2))
        paths.append(PathBytes::decode(PathBytes::encode(path)));
    for (int copy = 0, copies = 1 + (flags >> 1 & 7); copy < copies; ++copy)
        input.paths += paths;
    const qsizetype walk = (input.mask.size() + 1) * (input.mask.size() + 1);
    input.paths.resize(
        std::min({input.paths.size(), mostRows, std::max<qsizetype>(1, walkBudget / walk)}));
    return input;
}

[[noreturn]] void fail(const char *what, const Input &input)
{
    std::fprintf(stderr, "%s\nmask: %s\nbox: %s\nrows: %lld\n", what,
                 qUtf8Printable(input.mask.left(200)), qUtf8Printable(input.box.left(200)),
                 static_cast<long long>(input.paths.size()));
    std::abort();
}

void require(bool ok, const char *what, const Input &input)
{
    if (!ok)
        fail(what, input);
}

// The code units of text that are half of a surrogate pair without the other half.
QSet<char16_t> loneSurrogates(QStringView text)
{
    QSet<char16_t> lone;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            lone.insert(c.unicode());
    }
    return lone;
}

void checkParts(const QString &path, const Input &input)
{
    const PathParts parts = PathParts::of(path, input.separator);
    const QString fileName = parts.fileName(path).toString();
    require(parts.directory(path).toString() + fileName == path, "directory and name", input);
    require(!fileName.contains(input.separator), "separator in the file name", input);
    if (parts.hasExtension()) {
        require(parts.baseName(path).toString() + u'.' + parts.extension(path).toString() ==
                    fileName,
                "base name and extension", input);
        require(!parts.extension(path).contains(u'.'), "dot in the extension", input);
    } else {
        require(!fileName.contains(u'.') && parts.baseName(path) == fileName,
                "name without extension", input);
    }
}

// A name holds no half of a surrogate pair that its inputs did not hold alone:
// the path's escaped bytes (U+DC80 to U+DCFF) and what the user typed.
void checkSurrogates(const QString &name, const QString &path, const Input &input)
{
    QSet<char16_t> escapes = loneSurrogates(path);
    for (const char16_t unit : escapes)
        require(PathBytes::isEscape(unit), "a listed path holds a lone surrogate", input);
    const QSet<char16_t> allowed = loneSurrogates(input.mask) + loneSurrogates(input.box) + escapes;
    const QSet<char16_t> found = loneSurrogates(name);
    require(allowed.contains(found), "a lone surrogate of the run's own making", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Input input = decode(data, size);
    for (const QString &path : input.paths)
        checkParts(path, input);

    // The list as a drop leaves it, then one key release.
    FileListModel model(input.separator);
    model.addRows(input.paths);
    QStringList listed, dropped;
    for (qsizetype row = 0; row < model.size(); ++row) {
        listed.append(model.path(row));
        dropped.append(model.newName(row));
    }
    const PreviewRun run(input.mask, input.box, input.separator);
    model.updateNames(run);

    const std::optional<QStringList> expected =
        FullRun(input.mask, input.box, input.separator).names(listed);
    require(listed.isEmpty() || expected.has_value() == run.writesRows(), "all rows or none",
            input);

    // Each row on its own, last row first, from a second run made alike.
    const PreviewRun again(input.mask, input.box, input.separator);
    for (qsizetype row = model.size() - 1; row >= 0; --row) {
        const QString name = model.newName(row);
        QString appended = u"vorher"_s;
        model.appendNewName(row, appended);
        require(appended == u"vorher"_s + name, "appended unlike the row's name", input);
        if (!expected) {
            require(name == dropped[row], "a row written by a run that writes none", input);
            continue;
        }
        require(name == expected->at(row), "a row unlike the full run", input);
        require(again.newName(listed[row], row) == name, "the same input, another name", input);
        checkSurrogates(name, listed[row], input);
    }
    return 0;
}

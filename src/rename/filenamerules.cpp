// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/filenamerules.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Windows' own limit for one part, counted in UTF-16 units as QString counts.
constexpr qsizetype LongestPart = 255;

// Windows opens a device instead of a file under these names, whatever the
// case and whatever extension follows: "con.txt" is the console as well.
bool isDeviceName(QStringView stem)
{
    static constexpr std::array<QStringView, 4> plain = {u"CON", u"PRN", u"AUX", u"NUL"};
    for (QStringView name : plain) {
        if (stem.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    const bool numbered = stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9';
    return numbered && (stem.first(3).compare(u"COM", Qt::CaseInsensitive) == 0 ||
                        stem.first(3).compare(u"LPT", Qt::CaseInsensitive) == 0);
}

std::optional<NameFault> characterFault(QChar character)
{
    if (character.unicode() >= 1 && character.unicode() <= 31)
        return NameFault{Reason::ControlCharacter,
                         u"U+%1"_s.arg(uint(character.unicode()), 4, 16, QChar(u'0')).toUpper()};
    if (QStringView(u"<>:\"|?*").contains(character))
        return NameFault{Reason::ForbiddenCharacter, QString(character)};
    return std::nullopt;
}

std::optional<NameFault> windowsPartFault(QStringView part)
{
    // Blanks before the extension do not hide a device: "NUL .txt" is NUL.
    const QStringView stem = part.first(part.indexOf(u'.') < 0 ? part.size() : part.indexOf(u'.'));
    if (isDeviceName(stem.trimmed()))
        return NameFault{Reason::ReservedName, stem.trimmed().toString()};
    for (QChar character : part) {
        if (std::optional<NameFault> fault = characterFault(character))
            return fault;
    }
    if (part.endsWith(u'.') || part.endsWith(u' '))
        return NameFault{Reason::TrailingDotOrBlank, QString()};
    if (part.size() > LongestPart)
        return NameFault{Reason::NameTooLong, QString()};
    return std::nullopt;
}

} // namespace

std::optional<NameFault> nameRuleFault(QStringView newName, NameRules rules)
{
    if (rules == NameRules::Posix)
        return std::nullopt;
    qsizetype partStart = 0;
    for (qsizetype i = 0; i <= newName.size(); ++i) {
        if (i < newName.size() && newName[i] != u'/' && newName[i] != u'\\')
            continue;
        // Empty, "." and ".." parts are the plan's to refuse, each in its words.
        const QStringView part = newName.sliced(partStart, i - partStart);
        if (part != u"." && part != u"..") {
            if (std::optional<NameFault> fault = windowsPartFault(part))
                return fault;
        }
        partStart = i + 1;
    }
    return std::nullopt;
}

QString nameFaultText(Reason reason, QStringView newName)
{
    const std::optional<NameFault> fault = nameRuleFault(newName, NameRules::Windows);
    if (fault && fault->reason == reason && !fault->subject.isEmpty())
        return reasonText(reason).arg(fault->subject);
    return reasonText(reason);
}

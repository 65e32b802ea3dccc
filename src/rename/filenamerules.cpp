// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/filenamerules.h"

#include "common/devicename.h"

using namespace Qt::StringLiterals;

namespace {

// The longest part FAT, exFAT and NTFS take, counted in UTF-16 units as
// QString counts.
constexpr qsizetype LongestPart = 255;

// What one set of rules refuses. The one table of them serves the check and
// the rename alike, so a name is refused in the same words before and during
// "Umbenennen".
struct RuleSet {
    bool backslashSeparates = false; // Windows' own paths
    bool windowsCharacters = false;  // <>:"|?* and 1-31 (and "\" where it does not separate)
    bool asciiOnly = false;          // nothing beyond printable ASCII
    bool trailingDotOrBlank = false;
    bool deviceNames = false;
    bool utf16Length = false;
};

RuleSet ruleSet(NameRules rules)
{
    switch (rules) {
    case NameRules::Posix:
        return {};
    case NameRules::Windows:
        return {true, true, false, true, true, true};
    // The kernel's drivers strip a trailing dot without a word, so the name
    // would not be the one asked for; device names are refused to be safe,
    // since Windows cannot open them there.
    case NameRules::Fat:
        return {false, true, false, true, true, true};
    case NameRules::ExfatFuse:
        return {false, true, false, false, false, true};
    case NameRules::FuseFat:
        return {false, true, true, false, false, true};
    case NameRules::Ntfs:
        return {false, false, false, false, false, true};
    }
    return {};
}

QString characterCode(char16_t character)
{
    return u"U+%1"_s.arg(uint(character), 4, 16, QChar(u'0')).toUpper();
}

// The character at i, both halves of a surrogate pair together.
QString characterAt(QStringView part, qsizetype i)
{
    const bool pair = part[i].isHighSurrogate() && i + 1 < part.size();
    return part.sliced(i, pair ? 2 : 1).toString();
}

std::optional<NameFault> characterFault(QStringView part, qsizetype i, const RuleSet &set)
{
    const char16_t character = part[i].unicode();
    if (set.windowsCharacters && character >= 1 && character <= 31)
        return NameFault{Reason::ControlCharacter, characterCode(character)};
    if (set.windowsCharacters && QStringView(u"<>:\"|?*\\").contains(QChar(character)))
        return NameFault{Reason::ForbiddenCharacter, QString(QChar(character))};
    if (set.asciiOnly && character == 127)
        return NameFault{Reason::ControlCharacter, characterCode(character)};
    if (set.asciiOnly && character > 127)
        return NameFault{Reason::UnsupportedCharacter, characterAt(part, i)};
    return std::nullopt;
}

std::optional<NameFault> partFault(QStringView part, const RuleSet &set)
{
    const QStringView stem = deviceStem(part);
    if (set.deviceNames && isDeviceName(stem))
        return NameFault{Reason::ReservedName, stem.toString()};
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (std::optional<NameFault> fault = characterFault(part, i, set))
            return fault;
    }
    if (set.trailingDotOrBlank && (part.endsWith(u'.') || part.endsWith(u' ')))
        return NameFault{Reason::TrailingDotOrBlank, QString()};
    if (set.utf16Length && part.size() > LongestPart)
        return NameFault{Reason::NameTooLong, QString()};
    return std::nullopt;
}

} // namespace

std::optional<NameFault> nameRuleFault(QStringView newName, NameRules rules)
{
    if (rules == NameRules::Posix)
        return std::nullopt;
    const RuleSet set = ruleSet(rules);
    qsizetype partStart = 0;
    for (qsizetype i = 0; i <= newName.size(); ++i) {
        if (i < newName.size() && newName[i] != u'/' &&
            !(set.backslashSeparates && newName[i] == u'\\'))
            continue;
        // Empty, "." and ".." parts are the plan's to refuse, each in its words.
        const QStringView part = newName.sliced(partStart, i - partStart);
        if (part != u"." && part != u"..") {
            if (std::optional<NameFault> fault = partFault(part, set))
                return fault;
        }
        partStart = i + 1;
    }
    return std::nullopt;
}

bool countsUtf16Units(NameRules rules)
{
    return ruleSet(rules).utf16Length;
}

bool foldsCase(NameRules rules)
{
    return rules != NameRules::Posix && rules != NameRules::Ntfs;
}

NameRules FolderNameRules::operator()(QStringView directory)
{
    return m_known.get(directory, [this](const QString &folder) {
        return m_asksTheSystem ? nameRulesFor(folder) : NameRules::Windows;
    });
}

QString nameFaultText(Reason reason, QStringView newName, NameRules rules)
{
    const std::optional<NameFault> fault = nameRuleFault(newName, rules);
    if (fault && fault->reason == reason && !fault->subject.isEmpty())
        return reasonText(reason).arg(fault->subject);
    return reasonText(reason);
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "rename/foldermemo.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// Which names a folder's file system refuses beyond the empty, "." and ".."
// parts every system refuses. Windows refuses the same names on any of its
// file systems; Linux meets FAT, exFAT and NTFS again, each refusing what its
// driver refuses, which is not always what Windows does.
enum class NameRules : quint8 {
    Posix,     // any name without "/" and NUL
    Windows,   // no device names, none of <>:"|?* or 1-31, no trailing dot or blank
    Fat,       // the kernel's FAT and exFAT: Windows' names, "\" a character it refuses
    ExfatFuse, // none of <>:"|?*\ or 1-31; trailing dots, blanks and device names pass
    FuseFat,   // printable ASCII only, none of <>:"|?*\ among it
    Ntfs,      // any name; only the length counts in UTF-16 units
};

// The first thing in a new name that the rules refuse, with what the reason
// names: the device name or the character as the new name spells it.
struct NameFault {
    Reason reason;
    QString subject; // empty where the reason names nothing
};

// Checks each part of the new name in turn; under the Windows rules both "/"
// and "\" separate parts, as they do there.
std::optional<NameFault> nameRuleFault(QStringView newName, NameRules rules);

// Whether the rules count a name's length in UTF-16 units, up to 255, rather
// than in the bytes the system spells it in.
bool countsUtf16Units(NameRules rules);

// Whether a file system under these rules takes two spellings of a name that
// differ only in letter case for one name. NTFS under Linux tells them apart
// (ntfs-3g and ntfs3 keep POSIX names), so only the disk can tell there.
bool foldsCase(NameRules rules);

// The rules for the folder a new name goes into. Platform code.
NameRules nameRulesFor(QStringView directory);

// The rules of each folder asked about, found once: a long batch in one
// folder asks its file system once, not once a row.
class FolderNameRules {
public:
    FolderNameRules() = default;
    // The rules that were found where finding them cannot hold up the
    // window (the check's worker): nothing is asked of a file system here,
    // which may not answer. A folder not among them gets the Windows rules,
    // which refuse what the FAT family has in common: a name refused ahead,
    // until the check has looked, is better than one a disk takes otherwise.
    explicit FolderNameRules(QHash<QString, NameRules> found)
        : m_known(std::move(found)), m_asksTheSystem(false)
    {
    }

    NameRules operator()(QStringView directory);
    // Each folder's rules found so far, by the folder as it was asked for.
    const QHash<QString, NameRules> &found() const { return m_known.known(); }

private:
    FolderMemo<NameRules> m_known;
    bool m_asksTheSystem = true;
};

// The sentence for a new name that fails for reason under rules, naming the
// device name or the character where the reason is one of the rules'.
QString nameFaultText(Reason reason, QStringView newName, NameRules rules = NameRules::Windows);

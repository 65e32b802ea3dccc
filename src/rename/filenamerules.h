// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"

#include <QString>
#include <QStringView>

#include <optional>

// Which names a folder's file system refuses beyond the empty, "." and ".."
// parts every system refuses. Windows refuses the same names on any of its
// file systems, and Linux meets them again on FAT, exFAT and NTFS.
enum class NameRules : quint8 {
    Posix,   // any name without "/" and NUL
    Windows, // no device names, none of <>:"|?* or 1-31, no trailing dot or blank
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

// The rules for the folder a new name goes into. Platform code.
NameRules nameRulesFor(QStringView directory);

// The sentence for a new name that fails for reason, naming the device name
// or the character where the reason is one of the rules'.
QString nameFaultText(Reason reason, QStringView newName);

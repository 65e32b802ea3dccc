// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rename/renameoutcome.h"

#include <QString>

using namespace Qt::StringLiterals;

// An outcome in a few words, so that a table reads like the list it checks.
inline QString describe(const RenameOutcome &outcome)
{
    // Each kind maps to the short phrase the tables list as the expected outcome, so a whole table
    // compares as strings. The kinds that involve another row add that row's number, as in "taken
    // by 0".
    switch (outcome.kind()) {
    case RenameOutcome::Renamed:
        return u"renamed"_s;
    case RenameOutcome::Unchanged:
        return u"unchanged"_s;
    case RenameOutcome::Skipped:
        return u"skipped"_s;
    case RenameOutcome::TargetExists:
        return u"exists"_s;
    case RenameOutcome::TakenByEarlierRow:
        return u"taken by %1"_s.arg(outcome.earlierRow());
    case RenameOutcome::KeptByRow:
        return u"kept by %1"_s.arg(outcome.earlierRow());
    case RenameOutcome::Gone:
        // A negative earlierRow gives plain "gone"; zero or more names the row, as in "gone by 2".
        return outcome.earlierRow() < 0 ? u"gone"_s : u"gone by %1"_s.arg(outcome.earlierRow());
    case RenameOutcome::NameTooLong:
        return u"too long"_s;
    case RenameOutcome::InvalidName:
        return u"invalid"_s;
    case RenameOutcome::IntoItself:
        return u"into itself"_s;
    case RenameOutcome::SubfolderMissing:
        return u"no folder"_s;
    case RenameOutcome::LinkedFolder:
        return u"linked folder"_s;
    case RenameOutcome::Refused:
        // The reason is asked for with an empty QString as its argument, and its text follows the
        // prefix.
        return u"refused: "_s + outcome.reason(QString());
    }
    // Reached only when kind() matches none of the cases above; the outcome then reads as an empty
    // string.
    return {};
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renameoutcome.h"

#include "rename/filenamerules.h"

namespace {

// Rows are shown to the user counted from 1.
QString rowNumber(qsizetype row)
{
    return QString::number(row + 1);
}

} // namespace

QString RenameOutcome::reason(QStringView newName) const
{
    switch (m_kind) {
    case Renamed:
    case Unchanged:
    case Skipped:
        return {};
    case TargetExists:
        return reasonText(Reason::Exists);
    case TakenByEarlierRow:
        return reasonText(Reason::TakenByEarlierRow).arg(rowNumber(m_detail));
    case KeptByRow:
        return reasonText(Reason::KeptByRow).arg(rowNumber(m_detail));
    case Gone:
        if (m_detail < 0)
            return reasonText(Reason::Gone);
        return reasonText(Reason::MovedByEarlierRow).arg(rowNumber(m_detail));
    case NameTooLong:
        return reasonText(Reason::NameTooLong);
    case InvalidName:
        return nameFaultText(Reason(m_detail & 0xff), newName, NameRules(m_detail >> 8));
    case IntoItself:
        return reasonText(Reason::IntoItself);
    case SubfolderMissing:
        return reasonText(Reason::FolderMissing).arg(newName.first(m_detail));
    case LinkedFolder:
        return reasonText(Reason::LinkedFolder).arg(newName.first(m_detail));
    case Refused:
        return reasonText(Reason(m_detail));
    }
    return {};
}

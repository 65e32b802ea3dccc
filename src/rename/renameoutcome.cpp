#include "rename/renameoutcome.h"

using namespace Qt::StringLiterals;

namespace {

// Rows are shown to the user counted from 1.
QString rowNumber(qsizetype row)
{
    return QString::number(row + 1);
}

QString goneReason(qsizetype earlierRow)
{
    if (earlierRow < 0)
        return u"Den Eintrag gibt es nicht mehr."_s;
    return u"Die Zeile %1 benennt diesen Eintrag oder seinen Ordner schon vorher um."_s.arg(
        rowNumber(earlierRow));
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
        return u"Ein Eintrag namens „%1“ ist schon vorhanden."_s.arg(newName);
    case TakenByEarlierRow:
        return u"Die Zeile %1 vergibt diesen Namen schon."_s.arg(rowNumber(m_detail));
    case Gone:
        return goneReason(m_detail);
    case NameTooLong:
        return u"Der neue Name ist zu lang für das Dateisystem."_s;
    case InvalidName:
        return u"Der neue Name ist ungültig: Leere Namensteile, „.“, „..“ und Nullzeichen "
               u"sind nicht erlaubt."_s;
    case IntoItself:
        return u"Ein Ordner kann nicht in sich selbst verschoben werden."_s;
    case SubfolderMissing:
        return u"Den Ordner „%1“ gibt es nicht."_s.arg(newName.first(m_detail));
    case LinkedFolder:
        return u"Der Ordner „%1“ ist eine Verknüpfung, der Taufwerk nicht folgt."_s.arg(
            newName.first(m_detail));
    }
    return {};
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/failure.h"

using namespace Qt::StringLiterals;

QString reasonText(Reason reason)
{
    switch (reason) {
    case Reason::Exists:
        return u"Ein Eintrag mit diesem Namen ist schon vorhanden."_s;
    case Reason::Gone:
        return u"Den Eintrag gibt es nicht mehr."_s;
    case Reason::FolderMissing:
        return u"Den Ordner „%1“ gibt es nicht."_s;
    case Reason::TakenByEarlierRow:
        return u"Die Zeile %1 vergibt diesen Namen schon."_s;
    case Reason::MovedByEarlierRow:
        return u"Die Zeile %1 benennt diesen Eintrag oder seinen Ordner schon vorher um."_s;
    case Reason::KeptByRow:
        return u"Die Zeile %1 behält diesen Namen."_s;
    case Reason::WaitsForRow:
        return u"Wartet auf Zeile %1, die nicht umbenannt wurde."_s;
    case Reason::Permission:
        return u"Dafür fehlt die Berechtigung."_s;
    case Reason::ReadOnly:
        return u"Das Dateisystem ist schreibgeschützt."_s;
    case Reason::OtherDevice:
        return u"Das Ziel liegt auf einem anderen Dateisystem."_s;
    case Reason::NameTooLong:
        return u"Der Name ist zu lang für das Dateisystem."_s;
    case Reason::NameNotAllowed:
        return u"Das Dateisystem lässt diesen Namen nicht zu."_s;
    case Reason::EmptyPart:
        return u"Der neue Name hat einen leeren Teil."_s;
    case Reason::DotPart:
        return u"Der neue Name hat einen Teil „.“."_s;
    case Reason::LeavesFolder:
        return u"Der neue Name führt aus dem Ordner hinaus."_s;
    case Reason::NulCharacter:
        return u"Der Name enthält ein Nullzeichen."_s;
    case Reason::NoName:
        return u"Der Pfad nennt keinen Eintrag, der sich umbenennen ließe."_s;
    case Reason::IntoItself:
        return u"Ein Ordner kann nicht in sich selbst verschoben werden."_s;
    case Reason::LinkInTheWay:
        return u"Eine symbolische Verknüpfung steht im Weg."_s;
    case Reason::LinkedFolder:
        return u"Der Ordner „%1“ ist eine Verknüpfung, der Taufwerk nicht folgt."_s;
    case Reason::NotARegularFile:
        return u"Das ist keine gewöhnliche Datei."_s;
    case Reason::Busy:
        return u"Der Eintrag wird gerade benutzt."_s;
    case Reason::NoSpace:
        return u"Auf dem Datenträger ist kein Platz mehr."_s;
    case Reason::TooManyLinks:
        return u"Das Dateisystem nimmt hier keine weitere Verknüpfung an."_s;
    case Reason::NotAFolder:
        return u"Ein Teil des Pfades ist kein Ordner."_s;
    case Reason::IsAFolder:
        return u"Unter diesem Namen steht ein Ordner."_s;
    case Reason::FolderNotEmpty:
        return u"Der Ordner ist nicht leer."_s;
    case Reason::FileTooLarge:
        return u"Die Datei ist zu groß für das Dateisystem."_s;
    case Reason::InputOutput:
        return u"Der Datenträger meldet einen Lese- oder Schreibfehler."_s;
    case Reason::ReservedName:
        return u"„%1“ ist unter Windows ein reservierter Name."_s;
    case Reason::ForbiddenCharacter:
        return u"Das Zeichen „%1“ ist in Dateinamen nicht erlaubt."_s;
    case Reason::ControlCharacter:
        return u"Das Steuerzeichen %1 ist in Dateinamen nicht erlaubt."_s;
    case Reason::TrailingDotOrBlank:
        return u"Ein Name darf nicht auf einen Punkt oder ein Leerzeichen enden."_s;
    case Reason::UnsupportedCharacter:
        return u"Das Dateisystem nimmt das Zeichen „%1“ nicht an."_s;
    case Reason::ApplicationDidNotStart:
        return u"Das Programm „%1“ ließ sich nicht starten."_s;
    case Reason::DevicePath:
        return u"„%1“ ist ein Gerät und keine Datei; Taufwerk listet es nicht."_s;
    }
    return {};
}

QString systemReason(int code)
{
    const std::optional<Reason> known = reasonForSystemError(code);
    return known ? reasonText(*known) : qt_error_string(code);
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/failure.h"

using namespace Qt::StringLiterals;

// Maps each Reason to its German sentence. Placeholders %1 to %3 are left in the text for the
// caller: because() with a subject and adding() fill %1 through QString::arg, and because()
// without a subject leaves the text as the table gives it.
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
    case Reason::NotEnoughMemory:
        return u"Dafür reicht der Arbeitsspeicher nicht."_s;
    case Reason::NotSupported:
        return u"Das Dateisystem oder das Gerät kann diesen Schritt nicht ausführen."_s;
    case Reason::TooManyOpenFiles:
        return u"Es sind zu viele Dateien geöffnet."_s;
    case Reason::NotReady:
        return u"Das Laufwerk ist nicht bereit."_s;
    case Reason::DeviceMissing:
        return u"Das Laufwerk oder Gerät ist nicht verbunden."_s;
    case Reason::NetworkPathUnreachable:
        return u"Der Netzwerkpfad ist nicht erreichbar."_s;
    case Reason::NetworkBusy:
        return u"Das Netzwerk ist ausgelastet."_s;
    case Reason::NetworkFault:
        return u"Die Verbindung über das Netzwerk ist gestört."_s;
    case Reason::NoAnswerInTime:
        return u"Der Datenträger hat nicht rechtzeitig geantwortet."_s;
    case Reason::FileHeldOpen:
        // This text carries its own blank line between two sentences and has no placeholder, so it
        // is used as it stands.
        return u"Die Datei ist bereits geöffnet!\n\n"
               "Bitte schliessen Sie die Datei, bevor Sie sie überschreiben."_s;
    case Reason::NotReplaced:
        return u"%1 ist keine gewöhnliche Datei und wird nicht ersetzt."_s;
    case Reason::LineBreakInName:
        return u"Der neue Name in Zeile %1 enthält einen Zeilenumbruch und passt in keine Zeile "
               "der Liste. Es wurde nichts geschrieben."_s;
    case Reason::ShellFileNotFound:
        return u"Diese Datei kann nicht gefunden werden.\nWahrscheinlich handelt es sich dabei um "
               "eine von einem anderen Benutzer lokal gespeicherte Datei."_s;
    case Reason::ShellPathNotFound:
        return u"Der angegebene Pfad wurde nicht gefunden"_s;
    case Reason::NoApplication:
        return u"Diese Datei kann nicht geöffnet werden, da sie mit keinem Programm verknüpft ist."_s;
    case Reason::ApplicationDidNotStart:
        // With three placeholders, a single arg(subject), as in because() with a subject, fills
        // only %1, because arg replaces the lowest-numbered one; %2 and %3 stay for further arg
        // calls.
        return u"Die Datei %1 konnte nicht geöffnet werden.\nDas Programm „%2“ ließ sich nicht "
               "starten.\nMeldung der Arbeitsumgebung: %3"_s;
    case Reason::UnknownCause:
        return u"Grund unbekannt"_s;
    case Reason::NotAnOption:
        return u"„%1“ ist keine Option; Dateien, deren Name mit „-“ beginnt, stehen nach „--“ "
               "(taufwerk --help zeigt die Optionen)."_s;
    case Reason::NoRuntimeFolder:
        return u"Es gibt keinen Laufzeitordner (XDG_RUNTIME_DIR)."_s;
    case Reason::QtTextsMissing:
        return u"Qts deutsche Texte fehlen (qtbase_de.qm in %1); Qts eigene Texte bleiben "
               "englisch."_s;
    case Reason::InstanceUnknown:
        return u"Ob Taufwerk schon läuft, lässt sich nicht prüfen: %1"_s;
    case Reason::LaterStartsRefused:
        return u"Dateien späterer Starts können nicht angenommen werden: %1"_s;
    case Reason::StrandedUnder:
        return u"(liegt jetzt unter %1)"_s;
    case Reason::DevicePath:
        return u"„%1“ ist ein Gerät und keine Datei; Taufwerk listet es nicht."_s;
    }
    // Reached only for a value outside the listed enumerators, since every case returns; such a
    // value yields the empty text.
    return {};
}

namespace {

// ShellExecute's codes for the three failures the user hears about
// (SE_ERR_FNF, SE_ERR_PNF, SE_ERR_NOASSOC); every other one passes silently.
std::optional<Reason> reasonForShellCode(int code)
{
    switch (code) {
    case 2:
        return Reason::ShellFileNotFound;
    case 3:
        return Reason::ShellPathNotFound;
    case 31:
        return Reason::NoApplication;
    // Any other code gives no Reason, so Failure::ofSystem takes its text from systemWords instead
    // of the table.
    default:
        return std::nullopt;
    }
}

// Only the platform's own kind of number is read as one: errno on Linux, a
// Windows error code on Windows.
bool isNative(SystemError error)
{
    // A SystemError counts as native only when rebuilding it from its number with
    // SystemError::native gives back the same value. A number from the other platform's kind is
    // therefore never looked up in this platform's tables, and a source of None is ruled out
    // before that comparison.
    return error.source != SystemError::Source::None && error == SystemError::native(error.number);
}

// The system's own words, for a number the table does not know; a shell
// code that the user does not hear about has none.
QString systemWords(SystemError error)
{
    return isNative(error) ? qt_error_string(error.number) : QString();
}

} // namespace

// Picks the table by source: errno and Windows numbers go to reasonForNativeError only when they
// are native, and shell codes go to the three-entry shell table. Local-socket errors and None
// never yield a Reason.
std::optional<Reason> reasonForSystemError(SystemError error)
{
    switch (error.source) {
    case SystemError::Source::Errno:
    case SystemError::Source::Windows:
        return isNative(error) ? reasonForNativeError(error.number) : std::nullopt;
    case SystemError::Source::Shell:
        return reasonForShellCode(error.number);
    case SystemError::Source::LocalSocket:
    case SystemError::Source::None:
        break;
    }
    return std::nullopt;
}

Failure Failure::ofSystem(SystemError error)
{
    const std::optional<Reason> known = reasonForSystemError(error);
    // A known Reason gives the table's sentence; otherwise the system's own words, which can be
    // empty, become the text. The SystemError is kept in both cases.
    return {known, error, known ? reasonText(*known) : systemWords(error)};
}

Failure Failure::inWords(const QString &text, SystemError error)
{
    // The failure carries no Reason, only the caller's words and the error, so the text stays
    // exactly as given.
    return {std::nullopt, error, text};
}

Failure Failure::because(Reason reason, SystemError error)
{
    return {reason, error, reasonText(reason)};
}

Failure Failure::because(Reason reason, const QString &subject, SystemError error)
{
    // arg fills the lowest-numbered placeholder. For example, FolderMissing with the subject
    // "Fotos" gives "Den Ordner „Fotos“ gibt es nicht.", while a text without a placeholder comes
    // back with Qt's warning and unchanged.
    return {reason, error, reasonText(reason).arg(subject)};
}

Failure &Failure::at(const QString &place)
{
    // Prepending keeps the newest place in front: at("a") followed by at("b") gives "b: a: "
    // before the text. Returning *this lets the calls chain onto a failure.
    text.prepend(place + u": "_s);
    return *this;
}

Failure &Failure::adding(Reason note, const QString &subject)
{
    // A note joins the text after one blank, with its %1 filled by the subject. For example,
    // StrandedUnder with "/tmp" appends " (liegt jetzt unter /tmp)". Returning *this lets further
    // at() or adding() calls follow.
    text.append(u' ').append(reasonText(note).arg(subject));
    return *this;
}

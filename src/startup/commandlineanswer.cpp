// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/commandlineanswer.h"

#include "intake/commandline.h"
#include "startup/terminal.h"
#include "version.h"

using namespace Qt::StringLiterals;

namespace {

// The text for --help, as a raw string: its line breaks and indentation reach standard output as
// they stand, and it ends in a line break.
const QString usage = uR"(Aufruf: taufwerk [OPTION …] [DATEI …]
Benennt viele Dateien und Ordner in einem Zug um. Die genannten Dateien und
Ordner (Pfade oder file://-Adressen) stehen gleich in der Liste; läuft
Taufwerk schon, kommen sie in sein Fenster.

  -h, --help     diese Hilfe zeigen
      --version  die Version zeigen
      --         Ende der Optionen: alles Weitere sind Dateien, auch was mit
                 „-“ beginnt

Dazu gelten Qts eigene Optionen, etwa -style NAME und -platform NAME.
Die Eingabemaske und die Tasten beschreibt „man taufwerk“.
)"_s;

QString versionLine()
{
    using namespace TaufwerkVersion;
    return u"Taufwerk %1.%2.%3.%4\n"_s.arg(major).arg(minor).arg(patch).arg(revision);
}

} // namespace

int answerCommandLine(const CommandLine &commandLine)
{
    // Comes before every write below, so each case that writes text reaches the terminal first.
    reachTerminal();
    switch (commandLine.request) {
    case CommandLine::Request::Help:
        writeText(stdout, usage);
        return 0;
    case CommandLine::Request::Version:
        writeText(stdout, versionLine());
        return 0;
    case CommandLine::Request::UnknownOption:
        tellOnStandardError(u"„%1“ ist keine Option; Dateien, deren Name mit „-“ beginnt, "
                            u"stehen nach „--“ (taufwerk --help zeigt die Optionen)."_s.arg(
                                commandLine.unknownOption));
        // The unknown option gets exit code 2, apart from the 0 that help and version end with.
        return 2;
    // A start is not answered here: nothing is written, and the result below is 0.
    case CommandLine::Request::Start:
        break;
    }
    return 0;
}

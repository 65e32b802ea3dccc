// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/withoutwindow.h"

#include "common/failure.h"
#include "intake/commandline.h"
#include "startup/handoverclient.h"
#include "startup/terminal.h"
#include "version.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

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

// Hands the files over when another Taufwerk runs; nothing otherwise.
std::optional<int> handOverAtOnce(int argc, char **argv, const StartArguments &arguments,
                                  const QByteArray &activationToken,
                                  std::unique_ptr<SingleInstance> &instance)
{
    instance = std::make_unique<SingleInstance>();
    if (instance->state() != SingleInstance::State::HeldElsewhere)
        return std::nullopt;
    // The local socket's waits want an event dispatcher on Windows. The
    // arguments are read already, so Qt is shown the program's name alone.
    int programNameOnly = std::min(argc, 1);
    QCoreApplication app(programNameOnly, argv);
    const HandOverEnd end = handOverFiles(arguments, activationToken, instance);
    if (end.tookOver)
        return std::nullopt;
    // The files really did not arrive: a script or a terminal learns it.
    if (end.failure) {
        tellOnStandardError(end.failure->text);
        return 1;
    }
    return 0;
}

} // namespace

std::optional<int> startWithoutWindow(int argc, char **argv, const StartArguments &arguments,
                                      const QByteArray &activationToken,
                                      std::unique_ptr<SingleInstance> &instance)
{
    if (!arguments.hasOptions())
        return handOverAtOnce(argc, argv, arguments, activationToken, instance);
    // Help and the version need no display: answered before Qt looks for one.
    if (const CommandLine early = readCommandLine(arguments.all()); early.answersAtOnce())
        return answerCommandLine(early);
    return std::nullopt;
}

int answerCommandLine(const CommandLine &commandLine)
{
    reachTerminal();
    switch (commandLine.request) {
    case CommandLine::Request::Help:
        std::fputs(usage.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Request::Version:
        std::fputs(versionLine().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Request::UnknownOption:
        tellOnStandardError(reasonText(Reason::NotAnOption).arg(commandLine.unknownOption));
        return 2;
    case CommandLine::Request::Start:
        break;
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Every reason the program gives for a step on the disk that fails or will
// fail, in the words the user reads: the rename's failure box, the preview's
// tooltip, the export's message and the start-up's line on standard error all
// take them from here, so one fault reads the same wherever it is told.
enum class Reason : quint8 {
    Exists,
    Gone,
    FolderMissing,     // %1: the folder, as the new name spells it
    TakenByEarlierRow, // %1: the row, counted from 1
    MovedByEarlierRow, // %1: the row, counted from 1
    KeptByRow,         // %1: the row, counted from 1, whose entry stays under the name
    WaitsForRow,       // %1: the row, counted from 1, that was to free the name first
    Permission,
    ReadOnly,
    OtherDevice,
    NameTooLong,
    NameNotAllowed, // by this file system
    EmptyPart,
    DotPart,
    LeavesFolder,
    NulCharacter,
    NoName,
    IntoItself,
    LinkInTheWay,
    LinkedFolder, // %1: the folder, as the new name spells it
    NotARegularFile,
    Busy,
    NoSpace,
    TooManyLinks,
    NotAFolder,
    IsAFolder,
    FolderNotEmpty,
    FileTooLarge,
    InputOutput,
    ReservedName,       // %1: the device name, as the new name spells it
    ForbiddenCharacter, // %1: the character
    ControlCharacter,   // %1: the character's code, as U+0001
    TrailingDotOrBlank,
    UnsupportedCharacter,   // %1: the character, by this file system
    ApplicationDidNotStart, // %1: the application's name, as the desktop gives it
    DevicePath,             // %1: the path, as it was given
};

// The reason's sentence; where it names a row or a folder, %1 stands for it.
QString reasonText(Reason reason);

// The reason a system error number (errno, or a Windows error code) stands
// for, where the table knows the number. Platform code.
std::optional<Reason> reasonForSystemError(int code);

// Why a system call failed, in German: the table's sentence, and the system's
// own words only for a number the table does not know.
QString systemReason(int code);

// A step that failed: the system's number for it (errno, or the Windows error
// code; 0 where the program found the fault itself) and why, in German. Every
// seam answers std::optional<Failure>: nothing when the step worked.
struct Failure {
    int code = 0;
    QString reason;

    static Failure ofSystem(int code) { return {code, systemReason(code)}; }
    static Failure because(Reason reason) { return {0, reasonText(reason)}; }

    friend bool operator==(const Failure &, const Failure &) = default;
};

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Every reason the program gives for a step that fails or will fail, in the
// words the user reads: the rename's failure box, the preview's tooltip, the
// export's message, the shell opener's boxes and the start-up's line on
// standard error all take them from here, so one fault reads the same
// wherever it is told. (What a start says while it has no Qt yet, the
// hand-over's few sentences, stands in startup/handovertexts.h.)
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
    NotEnoughMemory,
    NotSupported, // by the file system or the device
    TooManyOpenFiles,
    NotReady,      // a drive without its medium
    DeviceMissing, // a drive or device no longer there
    NetworkPathUnreachable,
    NetworkBusy,
    NetworkFault,
    NoAnswerInTime,
    ReservedName,       // %1: the device name, as the new name spells it
    ForbiddenCharacter, // %1: the character
    ControlCharacter,   // %1: the character's code, as U+0001
    TrailingDotOrBlank,
    UnsupportedCharacter, // %1: the character, by this file system
    DevicePath,           // %1: the path, as it was given
    // The list export's.
    FileHeldOpen,    // by another program; told with no number
    NotReplaced,     // %1: the path of what stands under the export file's name
    LineBreakInName, // %1: the row, counted from 1
    // Opening the list with the desktop's application: the shell's three
    // reported failures, and the one the desktop tells in its own words.
    ShellFileNotFound,
    ShellPathNotFound,
    NoApplication,
    // %1: the file's path, %2: the application's name, as the desktop gives
    // it, %3: the desktop's own words, often English whatever the language
    ApplicationDidNotStart,
    UnknownCause, // the desktop's words, where it gives none
    // The start-up's.
    NotAnOption, // %1: the argument, as given
    NoRuntimeFolder,
    QtTextsMissing,     // %1: the folder Qt's translations were looked for in
    InstanceUnknown,    // %1: why the lock could not be taken
    LaterStartsRefused, // %1: why the hand-over does not listen
    // Said after another reason.
    StrandedUnder, // %1: the temporary name the entry has now
};

// The reason's sentence; where it names a row, a folder or a path, %1 (and
// %2, %3) stand for it.
QString reasonText(Reason reason);

// A number a system gave for a failure, with the system that gave it: the
// same number means one thing as an errno, another as a Windows error code,
// and another again from a local socket or the desktop shell. So a number is
// never read without its source.
struct SystemError {
    enum class Source : quint8 { None, Errno, Windows, LocalSocket, Shell };

    Source source = Source::None;
    int number = 0;

    // The platform's own number for a failed call: errno on Linux, the
    // Windows error code on Windows. Platform code.
    static SystemError native(int number);
    static SystemError localSocket(int error) { return {Source::LocalSocket, error}; }
    static SystemError shell(int code) { return {Source::Shell, code}; }

    explicit operator bool() const { return source != Source::None; }
    friend bool operator==(const SystemError &, const SystemError &) = default;
};

// The reason a system's number stands for, where the table knows it.
std::optional<Reason> reasonForSystemError(SystemError error);
// The same for the platform's own numbers. Platform code.
std::optional<Reason> reasonForNativeError(int number);

// A step that failed: what the program tells about it, the system's number
// where a system gave one, and the words the user reads. Every seam answers
// std::optional<Failure>: nothing when the step worked. A failure costs no
// more than its words: a reason's sentence is the table's own text.
struct Failure {
    std::optional<Reason> reason; // none: told in the system's own words
    SystemError error;            // none where the program found the fault itself
    QString text;

    // The table's sentence for the number, and the system's own words only
    // for a number the table does not know.
    static Failure ofSystem(SystemError error);
    // The same for the platform's own number (SystemError::native()).
    static Failure ofNative(int number) { return ofSystem(SystemError::native(number)); }
    // A number the table does not know, told in the words its source gave
    // (a socket's), or a sentence from outside the table.
    static Failure inWords(const QString &text, SystemError error = {});
    static Failure because(Reason reason, SystemError error = {});
    // A reason whose sentence names something: the %1 in it.
    static Failure because(Reason reason, const QString &subject, SystemError error = {});

    // Names where it failed before the words: the lock file, the socket.
    Failure &at(const QString &place);
    // Adds a reason said after another, as the user is to learn it too.
    Failure &adding(Reason note, const QString &subject);

    friend bool operator==(const Failure &, const Failure &) = default;
};

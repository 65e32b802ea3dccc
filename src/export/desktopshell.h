// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"

#include <QString>

#include <optional>

class QWidget;

// Opens a file with the application the desktop associates with it, as the
// desktop shell would on a double click. Handlers go through this so tests can
// stand in for the desktop.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Starts the application and returns at once, without waiting for it.
    // Answers why it could not. The user hears of the shell's three reported
    // failures (Reason::ShellFileNotFound, ShellPathNotFound, NoApplication)
    // and of an associated application that could not be started
    // (ApplicationDidNotStart, where the desktop tells it: otherwise the
    // button would do nothing at all); a failure without a reason passes
    // silently.
    virtual std::optional<Failure> open(const QString &path) = 0;
};

// The desktop of the platform the program runs on.
class SystemDesktopShell : public DesktopShell {
public:
    explicit SystemDesktopShell(QWidget *owner) : m_owner(owner) {}
    std::optional<Failure> open(const QString &path) override;

private:
    QWidget *m_owner; // the window the started application belongs to
};

// What a shell execute code says: above 32 the application started; every
// other code is a failure of that number, and the three reported ones carry
// their reason.
std::optional<Failure> failureOfShellCode(qint64 code);

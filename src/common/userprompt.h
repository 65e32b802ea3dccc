// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What a message tells the user: a failure ("Fehler") or a notice ("Info").
// A question is no message: it is asked with confirm() and has its own title.
enum class Notice { Error, Information };

// Every question and message the program shows goes through this, so tests can
// answer in place of a person and see what was asked. Texts are plain text;
// "\n" breaks a line.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    // A question answered with yes (true) or no.
    virtual bool confirm(const QString &question) = 0;
    // A message acknowledged with OK.
    virtual void tell(Notice notice, const QString &text) = 0;
};

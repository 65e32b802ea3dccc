// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/userprompt.h"

class QWidget;

// The real thing: modal message boxes over the given window, titled "Frage",
// "Fehler" or "Info" after their kind.
class MessageBoxPrompt : public UserPrompt {
public:
    explicit MessageBoxPrompt(QWidget *owner) : m_owner(owner) {}

    bool confirm(const QString &question) override;
    void tell(Notice notice, const QString &text) override;

private:
    QWidget *m_owner;
};

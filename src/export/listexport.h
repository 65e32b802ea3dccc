// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class UserPrompt;

// "Liste exportieren" from start to end: asks before an existing export file
// is replaced, writes every row as one line, puts the file in place whole,
// and tells the user why when a step fails.
class ListExport {
public:
    // Appends the text of a row to a line of the file. A long list is put
    // together on two threads at once, so it must only read what it shares.
    using AppendRow = std::function<void(qsizetype row, QString &line)>;

    explicit ListExport(UserPrompt &prompt) : m_prompt(prompt) {}

    // True when the file at path now holds the rows; false when the user kept
    // the old file or a step failed (the old file then stays as it was).
    bool write(const QString &path, qsizetype rowCount, const AppendRow &appendRow);

private:
    UserPrompt &m_prompt;
};

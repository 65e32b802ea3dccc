// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QValidator>

// Keeps a one-line box to one line: a text pasted or dropped into it loses
// its line breaks and its lines run together, as a browser's text field does.
// A mask copied with its line end must not put a line break into file names.
class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};

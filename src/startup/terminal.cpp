// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/terminal.h"

#include <QString>

using namespace Qt::StringLiterals;

void tellOnStandardError(const QString &text)
{
    writeText(stderr, u"Taufwerk: "_s + text + u'\n');
}

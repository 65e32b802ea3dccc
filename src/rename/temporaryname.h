// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// The name an entry takes for a moment in its own folder on the way to its
// new one: hidden, and telling a person whose it is should the program be
// stopped before the entry moves on. ".Bild 3.jpg.taufwerk" for the first
// attempt, ".Bild 3.jpg.taufwerk-2" for the second where that is taken, and
// so on. Where the name would pass 255 UTF-8 bytes or 255 UTF-16 units (file
// systems count one or the other), fileName is cut short at a character's
// end, so that the suffix always stays whole.
QString temporaryName(QStringView fileName, int attempt);

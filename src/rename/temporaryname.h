// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// A name for an entry to stand under for a moment, beside its own name, that
// tells a person who finds it what it was: "." + fileName + ".taufwerk" for
// the first attempt, ".taufwerk-N" appended for attempt N after it. Where
// the name would pass the file systems' limit (255 bytes of UTF-8 and 255
// UTF-16 units, whichever binds first), fileName is cut at the end of a
// character as a person sees one.
QString temporaryName(QStringView fileName, int attempt);

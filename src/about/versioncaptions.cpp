// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/versioncaptions.h"

using namespace Qt::StringLiterals;

QString versionCaption(int major, int minor)
{
    return u"Version : %1.%2"_s.arg(major).arg(minor);
}

// At least three digits, filled with leading zeros; longer numbers in full.
QString buildCaption(int revision)
{
    return u"Build      : %1"_s.arg(revision, 3, 10, QChar(u'0'));
}

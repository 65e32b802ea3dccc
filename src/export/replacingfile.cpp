// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/replacingfile.h"

#include <QRandomGenerator>

// Draws six characters at random after a dot, such as "dateiliste.rtf.k3Zq9A", so the temporary
// file lands in the final file's folder.
QString ReplacingFile::temporaryName() const
{
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = m_path + u'.';
    // The "- 1" leaves out the terminating NUL: 62 choices each.
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return name;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/pathbatch.h"

PathBatch::PathBatch(const QStringList &paths)
{
    m_ends.reserve(paths.size());
    for (const QString &path : paths)
        append(path);
}

void PathBatch::append(QStringView path)
{
    m_text += path;
    m_ends.append(m_text.size());
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// What was found out about each folder, found once: a batch's rows come
// folder by folder, so the last folder is answered without a look-up, and a
// folder met again later without asking the disk again.
template <typename Facts> class FolderMemo {
public:
    // The folder's facts, read(folder) found them the first time.
    template <typename Read> const Facts &get(QStringView folder, Read read)
    {
        if (folder != m_lastFolder || m_lastFolder.isNull()) {
            m_lastFolder = folder.toString();
            auto known = m_known.constFind(m_lastFolder);
            if (known == m_known.cend())
                known = m_known.insert(m_lastFolder, read(m_lastFolder));
            m_last = *known;
        }
        return m_last;
    }

private:
    QHash<QString, Facts> m_known;
    QString m_lastFolder;
    Facts m_last{};
};

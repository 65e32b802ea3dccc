// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <utility>

// What was found out about each folder, found once: a batch's rows come
// folder by folder, so the last folder is answered without a look-up, and a
// folder met again later without asking the disk again.
template <typename Facts> class FolderMemo {
public:
    FolderMemo() = default;
    // Starts from facts found elsewhere, each folder's as found there.
    explicit FolderMemo(QHash<QString, Facts> known) : m_known(std::move(known)) {}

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
    // Every folder's facts found so far.
    const QHash<QString, Facts> &known() const { return m_known; }

private:
    QHash<QString, Facts> m_known;
    QString m_lastFolder;
    Facts m_last{};
};

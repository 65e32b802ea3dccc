// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The paths of one drop, one after another in a single string. A drop of
// 100,000 paths costs one growing allocation instead of 100,000 small ones;
// the file list copies each path out once it knows where the path belongs.
class PathBatch {
public:
    PathBatch() = default;
    explicit PathBatch(const QStringList &paths);

    void append(QStringView path);

    qsizetype size() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    QStringView at(qsizetype i) const
    {
        const qsizetype start = i == 0 ? 0 : m_ends.at(i - 1);
        return QStringView(m_text).sliced(start, m_ends.at(i) - start);
    }

private:
    QString m_text;
    QList<qsizetype> m_ends; // where each path ends in m_text
};

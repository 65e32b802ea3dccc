// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rename/batchplan.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The entries a batch renamed, each with the path it had and the path it got,
// so that the batch can be taken back. An entry is its folder, kept once for
// the entries beside it, and its two names, one after the other in a single
// string: a batch of 100,000 rows costs about the bytes of its names.
class RenamedBatch {
public:
    explicit RenamedBatch(QChar separator) : m_separator(separator) {}

    // An entry moved from oldPath to newPath inside oldPath's folder (into a
    // folder below it, maybe).
    void append(QStringView oldPath, QStringView newPath);
    void clear();

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QString oldPath(qsizetype entry) const;
    QString newPath(qsizetype entry) const;

    // Every entry from its new path back to its old one; the batch must stay
    // as it is while they are read.
    MoveRows backwards() const;

private:
    struct Entry {
        qsizetype namesAt; // the old name, then the new one, in m_names
        quint32 oldLength;
        quint32 newLength;
        quint32 folder; // in m_folders
    };

    void pathInto(const Entry &entry, qsizetype nameAt, quint32 length, QString &out) const;

    QChar m_separator;
    QList<Entry> m_entries;
    QStringList m_folders; // each with its separator at the end
    QString m_names;
};

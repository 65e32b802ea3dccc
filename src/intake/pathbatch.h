// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QDir>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Folders, each kept once, found by their text. Each has its separator at
// the end, or is empty for a path without one.
class FolderList {
public:
    // The folder's index, added if it is new.
    quint32 indexOf(QStringView folder);
    const QString &at(qsizetype i) const { return m_folders.at(i); }
    // The path of the file with this name in folder i.
    QString path(qsizetype i, QStringView name) const;
    qsizetype size() const { return m_folders.size(); }
    void clear();

private:
    QStringList m_folders;
    // The views look into the strings of m_folders, which are never changed
    // and are shared by every copy of the list.
    QHash<QStringView, quint32> m_indexes;
};

// The paths of one drop, each taken apart at its last separator: its folder
// is kept once for all the paths in it, its file name one after another in a
// single string. A drop of 100,000 paths costs a few growing allocations
// instead of 100,000 small ones, and a folder's text is not repeated for each
// of its files; the file list copies each name out once it knows where the
// path belongs.
class PathBatch {
public:
    PathBatch() = default;
    explicit PathBatch(const QStringList &paths);

    void append(QStringView path);
    // Another batch's paths after these.
    void append(const PathBatch &other);
    // Makes room for the paths still to come: count more, their file names
    // holding nameLength characters in all.
    void reserve(qsizetype count, qsizetype nameLength);

    qsizetype size() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    // The whole path.
    QString at(qsizetype i) const { return m_folders.path(folderIndex(i), name(i)); }
    // Everything up to and including the path's last separator (empty when it
    // has none), and everything after.
    QStringView folder(qsizetype i) const { return m_folders.at(folderIndex(i)); }
    QStringView name(qsizetype i) const
    {
        const qsizetype start = i == 0 ? 0 : m_ends.at(i - 1);
        return QStringView(m_names).sliced(start, m_ends.at(i) - start);
    }
    // The folders, each once, and which of them a path lies in.
    const FolderList &folders() const { return m_folders; }
    qsizetype folderIndex(qsizetype i) const { return m_folderOf.at(i); }

    // Where a path is taken apart: the platform's own separator.
    static QChar separator() { return QDir::separator(); }

private:
    FolderList m_folders;
    QString m_names;
    QList<qsizetype> m_ends; // where each path's file name ends in m_names
    QList<quint32> m_folderOf;
};

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/pathbatch.h"

quint32 FolderList::indexOf(QStringView folder)
{
    // On a miss the text is copied into m_folders first and the hash key is a view of that copy,
    // so the key no longer depends on the caller's folder view.
    auto found = m_indexes.constFind(folder);
    if (found == m_indexes.cend()) {
        m_folders.append(folder.toString());
        // The new folder's index is its position in m_folders: the third folder added gets 2.
        found = m_indexes.insert(m_folders.last(), quint32(m_folders.size() - 1));
    }
    return *found;
}

QString FolderList::path(qsizetype i, QStringView name) const
{
    QString path;
    path.reserve(m_folders.at(i).size() + name.size());
    path += m_folders.at(i);
    path += name;
    return path;
}

void FolderList::clear()
{
    m_indexes.clear();
    m_folders.clear();
}

PathBatch::PathBatch(const QStringList &paths)
{
    m_ends.reserve(paths.size());
    m_folderOf.reserve(paths.size());
    for (const QString &path : paths)
        append(path);
}

void PathBatch::reserve(qsizetype count, qsizetype nameLength)
{
    m_ends.reserve(m_ends.size() + count);
    m_folderOf.reserve(m_folderOf.size() + count);
    m_names.reserve(m_names.size() + nameLength);
}

void PathBatch::append(const PathBatch &other)
{
    reserve(other.size(), other.m_names.size());
    // Each distinct folder of the other batch is looked up here once, not once per path; -1 marks
    // one not met yet.
    QList<qint64> folderOf(other.m_folders.size(), -1); // here, by the other's index
    for (qsizetype i = 0; i < other.size(); ++i) {
        qint64 &folder = folderOf[other.folderIndex(i)];
        if (folder < 0)
            folder = m_folders.indexOf(other.folder(i));
        m_folderOf.append(quint32(folder));
        m_names += other.name(i);
        // m_ends holds running totals: names "a.txt" then "b" give ends 5 and 6, so name(1) is the
        // slice from 5 to 6.
        m_ends.append(m_names.size());
    }
}

void PathBatch::append(QStringView path)
{
    // lastIndexOf gives -1 without a separator, so nameStart is 0 and the folder is empty; with
    // '/' as separator, "/x/a.txt" gives 3, folder "/x/" and name "a.txt".
    const qsizetype nameStart = path.lastIndexOf(separator()) + 1;
    const QStringView folder = path.first(nameStart);
    // The files of one folder mostly come one after another.
    if (m_folderOf.isEmpty() || m_folders.at(m_folderOf.last()) != folder)
        m_folderOf.append(m_folders.indexOf(folder));
    else
        m_folderOf.append(m_folderOf.last());
    m_names += path.sliced(nameStart);
    m_ends.append(m_names.size());
}

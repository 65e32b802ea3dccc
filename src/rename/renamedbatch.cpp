// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renamedbatch.h"

#include "rename/pathparts.h"

// The list is sorted, so the entries of a folder mostly come one after
// another: comparing with the last folder keeps each folder once or nearly so.
void RenamedBatch::append(QStringView oldPath, QStringView newPath)
{
    const QStringView folder = PathParts::of(oldPath, m_separator).directory(oldPath);
    Q_ASSERT(newPath.startsWith(folder));
    // Only the last folder is compared, so a folder that comes back after another one is stored
    // again; each entry keeps its own index, so paths stay right either way.
    if (m_folders.isEmpty() || m_folders.constLast() != folder)
        m_folders.append(folder.toString());
    // Both names are what follows the shared folder. The new one may hold separators when the
    // entry moves into a folder below.
    const QStringView oldName = oldPath.sliced(folder.size());
    const QStringView newName = newPath.sliced(folder.size());
    // namesAt is the length of m_names before this append. For example, with 10 units already
    // stored, old "a.txt" and new "b.txt": namesAt is 10, and the new name starts at 15.
    m_entries.append({m_names.size(), quint32(oldName.size()), quint32(newName.size()),
                      quint32(m_folders.size() - 1)});
    m_names.append(oldName).append(newName);
}

void RenamedBatch::clear()
{
    m_entries.clear();
    m_folders.clear();
    m_names.clear();
}

QString RenamedBatch::oldPath(qsizetype entry) const
{
    const Entry &at = m_entries.at(entry);
    QString path;
    pathInto(at, at.namesAt, at.oldLength, path);
    return path;
}

QString RenamedBatch::newPath(qsizetype entry) const
{
    const Entry &at = m_entries.at(entry);
    QString path;
    pathInto(at, at.namesAt + at.oldLength, at.newLength, path);
    return path;
}

void RenamedBatch::pathInto(const Entry &entry, qsizetype nameAt, quint32 length,
                            QString &out) const
{
    // Overwrites whatever out held, so a caller can pass the same string for row after row.
    out.resize(0);
    out.append(m_folders.at(entry.folder)).append(QStringView(m_names).sliced(nameAt, length));
}

MoveRows RenamedBatch::backwards() const
{
    return {size(),
            [this](qsizetype row, QString &oldPath, QString &newPath) {
                const Entry &at = m_entries.at(row);
                pathInto(at, at.namesAt + at.oldLength, at.newLength, oldPath);
                pathInto(at, at.namesAt, at.oldLength, newPath);
                return true;
            },
            {}};
}

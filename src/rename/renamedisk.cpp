// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renamedisk.h"

SystemDisk::Listing &SystemDisk::listing(const QString &directory)
{
    auto found = m_listings.find(directory);
    if (found == m_listings.end())
        found = m_listings.emplace(directory, read(directory)).first;
    return found->second;
}

// Asked only where a name is taken in another spelling, or for a directory of
// many rows: each directory is read at most once.
bool SystemDisk::holdsExactly(QStringView directory, QStringView name)
{
    return listing(directory.toString()).entries.contains(name.toString());
}

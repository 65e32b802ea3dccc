#include "rename/renamedisk.h"

#include <QDirIterator>

// Needed only where a name is taken in another spelling, so a directory is
// read at most once, and only then.
bool SystemDisk::holdsExactly(QStringView directory, QStringView name)
{
    auto listing = m_listings.find(directory.toString());
    if (listing == m_listings.end()) {
        QSet<QString> names;
        QDirIterator it(directory.toString(),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            names.insert(it.fileName());
        }
        listing = m_listings.insert(directory.toString(), names);
    }
    return listing->contains(name.toString());
}

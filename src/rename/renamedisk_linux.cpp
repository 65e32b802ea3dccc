// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/renamedisk.h"

#include "common/pathbytes.h"
#include "rename/pathparts.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Once a directory has had this many look-ups, or a sixteenth of the entries
// it seems to hold, reading it whole is the cheaper way on: one hash look-up
// per name instead of a system call, for about a sixteenth of one per entry
// read.
constexpr qsizetype fewestLookUpsBeforeReading = 4;
constexpr qsizetype entriesPerLookUp = 16;
// About the bytes of a directory's size per entry it holds (tmpfs counts 20,
// ext4 a little more).
constexpr qsizetype bytesPerEntry = 24;

RenameDisk::Kind kindOf(const struct stat &entry)
{
    if (S_ISDIR(entry.st_mode))
        return RenameDisk::Kind::Directory;
    return S_ISLNK(entry.st_mode) ? RenameDisk::Kind::Link : RenameDisk::Kind::File;
}

RenameDisk::Kind kindAt(int directory, const char *name)
{
    struct stat entry;
    return ::fstatat(directory, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 ? kindOf(entry)
                                                                        : RenameDisk::Kind::None;
}

RenameDisk::Kind kindOf(int directory, const struct dirent &entry)
{
    switch (entry.d_type) {
    case DT_DIR:
        return RenameDisk::Kind::Directory;
    case DT_LNK:
        return RenameDisk::Kind::Link;
    case DT_UNKNOWN: // some file systems do not say
        return kindAt(directory, entry.d_name);
    default:
        return RenameDisk::Kind::File;
    }
}

// Whether the thread may act as the owner of any entry, as root usually may:
// then a sticky folder holds nothing back.
bool mayActAsAnyOwner()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return ::geteuid() == 0;
    return (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// The same name in other letter case, or nothing when it has no letters.
QString otherCase(const QString &name)
{
    const QString upper = name.toUpper();
    return upper != name ? upper : name.toLower();
}

} // namespace

RenameDisk::Kind SystemDisk::kind(const QString &path)
{
    const qsizetype fileStart = lastSeparator(path, u'/') + 1;
    if (fileStart > 1 && fileStart < path.size()) {
        const Listing *listing = listingFor(QStringView(path).first(fileStart));
        if (listing) {
            const QStringView name = QStringView(path).sliced(fileStart);
            const auto found =
                listing->entries.constFind(QString::fromRawData(name.data(), name.size()));
            if (found != listing->entries.cend())
                return *found;
            if (!listing->foldsCase)
                return Kind::None;
        }
    }
    struct stat entry;
    return ::lstat(PathBytes::encode(path).constData(), &entry) == 0 ? kindOf(entry) : Kind::None;
}

// A long batch looks up its entries one directory after another. After a few
// look-ups in one directory, it is read whole, unless it seems so large that
// the rows to come would not make up for it yet.
const SystemDisk::Listing *SystemDisk::listingFor(QStringView directory)
{
    if (directory != m_lookUpDirectory) {
        m_lookUpDirectory = directory.toString();
        m_lookUps = 0;
        m_lookUpsBeforeReading = fewestLookUpsBeforeReading;
        const auto known = m_listings.find(m_lookUpDirectory);
        m_lookUpListing = known == m_listings.end() ? nullptr : &known->second;
    }
    if (m_lookUpListing || ++m_lookUps < m_lookUpsBeforeReading)
        return m_lookUpListing;
    struct stat entry;
    if (m_lookUps == fewestLookUpsBeforeReading &&
        ::stat(PathBytes::encode(directory).constData(), &entry) == 0)
        m_lookUpsBeforeReading = std::max(
            m_lookUpsBeforeReading, qsizetype(entry.st_size) / bytesPerEntry / entriesPerLookUp);
    if (m_lookUps >= m_lookUpsBeforeReading)
        m_lookUpListing = &listing(m_lookUpDirectory);
    return m_lookUpListing;
}

SystemDisk::Listing SystemDisk::read(const QString &directory)
{
    Listing listing;
    DIR *entries = ::opendir(PathBytes::encode(directory).constData());
    if (!entries) {
        listing.foldsCase = true; // nothing known: ask the system each time
        return listing;
    }
    while (const struct dirent *entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            listing.entries.insert(PathBytes::decode(entry->d_name),
                                   kindOf(::dirfd(entries), *entry));
    }
    ::closedir(entries);
    listing.foldsCase = foldsCase(listing, directory);
    return listing;
}

// Asked for one of its names in other letter case, a directory that takes
// both spellings for one finds it. One that holds no letters anywhere has no
// name another spelling could meet.
bool SystemDisk::foldsCase(const Listing &listing, const QString &directory)
{
    for (auto it = listing.entries.cbegin(); it != listing.entries.cend(); ++it) {
        const QString other = otherCase(it.key());
        if (other == it.key() || listing.entries.contains(other))
            continue;
        struct stat entry;
        return ::lstat(PathBytes::encode(QString(directory + other)).constData(), &entry) == 0;
    }
    return false;
}

bool SystemDisk::isDirectory(const QString &path)
{
    struct stat entry;
    return ::stat(PathBytes::encode(path).constData(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

// The rows of one directory come one after another: its facts are read once
// for them all.
SystemDisk::DirectoryFacts SystemDisk::directoryFacts(QStringView directory)
{
    if (directory != m_factsDirectory) {
        m_factsDirectory = directory.toString();
        struct stat facts;
        m_facts = ::stat(PathBytes::encode(directory).constData(), &facts) == 0
                      ? DirectoryFacts{quint64(facts.st_dev), qsizetype(facts.st_size)}
                      : DirectoryFacts{};
    }
    return m_facts;
}

qsizetype SystemDisk::nameMax(QStringView directory)
{
    const quint64 device = directoryFacts(directory).device;
    auto known = m_nameMax.constFind(device);
    if (known == m_nameMax.cend()) {
        const long limit = ::pathconf(PathBytes::encode(directory).constData(), _PC_NAME_MAX);
        // A directory that is not there takes no name at all; the usual limit
        // keeps the answer for the rest of its path sound.
        if (device == 0)
            return limit > 0 ? qsizetype(limit) : 255;
        known = m_nameMax.insert(device, limit > 0 ? qsizetype(limit) : 255);
    }
    return *known;
}

bool SystemDisk::fitsName(QStringView directory, QStringView name)
{
    // FAT, exFAT and NTFS count what Windows counts, whatever the bytes.
    if (countsUtf16Units(m_rules(directory)))
        return name.size() <= 255;
    // No character of the system's encoding takes more than four bytes, so a
    // short name fits without being encoded.
    const qsizetype limit = nameMax(directory);
    return name.size() * 4 <= limit || PathBytes::encode(name).size() <= limit;
}

SystemDisk::FolderFacts SystemDisk::folderFacts(QStringView folder)
{
    return m_folders.get(folder, [this](const QString &path) { return readFolderFacts(path); });
}

SystemDisk::FolderFacts SystemDisk::readFolderFacts(const QString &folder)
{
    const QByteArray path =
        PathBytes::encode(folder.isEmpty() ? QStringView(u".") : QStringView(folder));
    struct statx entry;
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS | STATX_MNT_ID, &entry) != 0 ||
        !S_ISDIR(entry.stx_mode))
        return {};
    FolderFacts facts;
    facts.exists = true;
    // A bind mount of the same file system is another mount to rename() too.
    facts.mount = (entry.stx_mask & STATX_MNT_ID) != 0
                      ? entry.stx_mnt_id
                      : quint64(makedev(entry.stx_dev_major, entry.stx_dev_minor));
    struct statvfs fileSystem;
    facts.readOnly =
        ::statvfs(path.constData(), &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY) != 0;
    facts.writable = ::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0;
    facts.sticky = (entry.stx_mode & S_ISVTX) != 0;
    facts.owner = entry.stx_uid;
    return facts;
}

// In the order rename() finds them: another mount before a read-only one.
std::optional<Reason> SystemDisk::mountRefusal(QStringView from, QStringView to)
{
    const FolderFacts source = folderFacts(from);
    if (!source.exists)
        return std::nullopt; // the entry is gone: the look at it says so
    if (from != to) {
        const FolderFacts target = folderFacts(to);
        if (target.exists && target.mount != source.mount)
            return Reason::OtherDevice;
    }
    return source.readOnly ? std::optional<Reason>(Reason::ReadOnly) : std::nullopt;
}

std::optional<Reason> SystemDisk::writeRefusal(QStringView folder, const QString &path)
{
    const FolderFacts facts = folderFacts(folder);
    if (!facts.exists)
        return std::nullopt;
    if (!facts.writable)
        return Reason::Permission;
    if (!facts.sticky || path.isEmpty())
        return std::nullopt;
    const uid_t user = ::geteuid();
    if (facts.owner == user || mayActAsAnyOwner())
        return std::nullopt;
    struct stat entry;
    if (::lstat(PathBytes::encode(path).constData(), &entry) == 0 && entry.st_uid != user)
        return Reason::Permission;
    return std::nullopt;
}

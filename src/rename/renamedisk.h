// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "rename/filenamerules.h"
#include "rename/foldermemo.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>
#include <unordered_map>

// What the rename check reads from the file system, and nothing more: it
// never changes anything. A seam, so that the check can also be tried against
// a file system that takes two spellings of a name for one.
class RenameDisk {
public:
    enum class Kind : quint8 { None, File, Directory, Link };

    virtual ~RenameDisk() = default;

    // The entry at path itself, a symbolic link not followed.
    virtual Kind kind(const QString &path) = 0;
    // Whether path leads to a directory, through symbolic links.
    virtual bool isDirectory(const QString &path) = 0;
    // Whether the directory holds an entry spelt exactly name, letter case
    // included. The directory ends in a separator.
    virtual bool holdsExactly(QStringView directory, QStringView name) = 0;
    // Whether name fits as one part of a path in directory (ending in a
    // separator) on the file system there.
    virtual bool fitsName(QStringView directory, QStringView name) = 0;
    // Why the disk refuses to move an entry out of the folder from into the
    // folder to (each ending in a separator; the same one for a rename in
    // place) before it looks at any name: another file system, or a
    // read-only one. Nothing where it takes the move.
    virtual std::optional<Reason> mountRefusal(QStringView from, QStringView to) = 0;
    // Why the effective user may not change the folder's entries, or take
    // the entry at path (empty for none) out of it: no write permission, or a
    // sticky folder where neither the folder nor the entry is theirs.
    virtual std::optional<Reason> writeRefusal(QStringView folder, const QString &path) = 0;
};

// The file system of this machine. Each instance keeps what it read, so use
// one for one check, on one thread. Platform code.
class SystemDisk : public RenameDisk {
public:
    SystemDisk() = default;
    // It points into what it read.
    SystemDisk(const SystemDisk &) = delete;
    SystemDisk &operator=(const SystemDisk &) = delete;

    Kind kind(const QString &path) override;
    bool isDirectory(const QString &path) override;
    bool holdsExactly(QStringView directory, QStringView name) override;
    bool fitsName(QStringView directory, QStringView name) override;
    std::optional<Reason> mountRefusal(QStringView from, QStringView to) override;
    std::optional<Reason> writeRefusal(QStringView folder, const QString &path) override;

private:
    // A directory's entries as read once, and whether it takes two spellings
    // of a name for one.
    struct Listing {
        QHash<QString, Kind> entries;
        bool foldsCase = false;
    };
    // A directory's file system and size, 0 when it is not there.
    struct DirectoryFacts {
        quint64 device = 0;
        qsizetype size = 0;
    };

    // What a folder's changes meet on the disk, read once per folder.
    struct FolderFacts {
        bool exists = false;
        quint64 mount = 0; // the mount it is on (its device, where the system does not say)
        bool readOnly = false;
        bool writable = false; // for the effective user, with search
        bool sticky = false;
        quint32 owner = 0;
    };

    qsizetype nameMax(QStringView directory);
    FolderFacts folderFacts(QStringView folder);
    FolderFacts readFolderFacts(const QString &folder);
    DirectoryFacts directoryFacts(QStringView directory);
    const Listing *listingFor(QStringView directory);
    Listing &listing(const QString &directory);
    Listing read(const QString &directory);
    bool foldsCase(const Listing &listing, const QString &directory);

    std::unordered_map<QString, Listing> m_listings; // directory -> its entries
    QString m_factsDirectory;                        // the last directory asked about
    DirectoryFacts m_facts;
    QHash<quint64, qsizetype> m_nameMax; // file system -> its longest name in bytes
    QString m_lookUpDirectory;           // the directory of the last look-up
    qsizetype m_lookUps = 0;             // in it so far
    qsizetype m_lookUpsBeforeReading = 0;
    const Listing *m_lookUpListing = nullptr; // once it is read
    FolderNameRules m_rules;
    FolderMemo<FolderFacts> m_folders;
};

#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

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
};

// The file system of this machine. Each instance keeps what it read, so use
// one for one check, on one thread. Platform code.
class SystemDisk : public RenameDisk {
public:
    SystemDisk();
    ~SystemDisk() override;
    SystemDisk(const SystemDisk &) = delete;
    SystemDisk &operator=(const SystemDisk &) = delete;

    Kind kind(const QString &path) override;
    bool isDirectory(const QString &path) override;
    bool holdsExactly(QStringView directory, QStringView name) override;
    bool fitsName(QStringView directory, QStringView name) override;

private:
    qsizetype nameMax(QStringView directory);

    QHash<QString, QSet<QString>> m_listings; // directory -> names, read once
    QString m_limitDirectory;                 // the directory whose name limit m_nameMax holds
    qsizetype m_nameMax = 0;
    QString m_openDirectory; // the directory behind m_handle, ending in a separator
    qintptr m_handle = -1;   // none
};

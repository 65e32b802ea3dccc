#pragma once

// Small trees of real entries for the rename tests, written and read in one
// notation: "name" is a file, "dir/" a directory, "link->target" a symlink.
// A file is made holding its own path, so a listing tells where it came from:
// "b.txt=a.txt" is the file that was made as a.txt.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace FileTree {

inline bool make(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const QString path = root + u'/' + entry;
        const qsizetype arrow = entry.indexOf(QLatin1StringView("->"));
        if (arrow >= 0) {
            if (!QFile::link(entry.mid(arrow + 2), root + u'/' + entry.left(arrow)))
                return false;
        } else if (entry.endsWith(u'/')) {
            if (!QDir().mkpath(path))
                return false;
        } else {
            QFile file(path);
            if (!file.open(QIODevice::NewOnly) || file.write(entry.toUtf8()) < 0)
                return false;
        }
    }
    return true;
}

// Folders nested until a path in them is longer than Windows' old limit of
// 260 characters, in the notation above.
inline QString deepFolder()
{
    QString folder;
    while (folder.size() < 260)
        folder += QString(40, u'd') + u'/';
    return folder;
}

// Every entry under root in the notation above, sorted.
inline QStringList list(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = base.relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            entries.append(name + QLatin1StringView("->") +
                           base.relativeFilePath(info.symLinkTarget()));
        } else if (info.isDir()) {
            entries.append(name + u'/');
        } else {
            QFile file(info.filePath());
            file.open(QIODevice::ReadOnly);
            entries.append(name + u'=' + QString::fromUtf8(file.readAll()));
        }
    }
    entries.sort();
    return entries;
}

// A small random tree full of names to collide with: a, b, c and d are each
// missing, a file or a directory, and a directory may hold a and b, files or
// (one time in innerDirectoryOdds) directories. make(path, isDirectory) is
// called for each entry, parents first.
template <typename Make>
void makeRandom(QRandomGenerator &random, int innerDirectoryOdds, Make make)
{
    using namespace Qt::StringLiterals;
    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
        const int kind = random.bounded(4); // none, file, file, directory
        if (kind > 0)
            make(name, kind == 3);
        if (kind == 3)
            for (const QString &inner : {u"a"_s, u"b"_s})
                if (random.bounded(2))
                    make(name + u'/' + inner, random.bounded(innerDirectoryOdds) == 0);
    }
}

} // namespace FileTree

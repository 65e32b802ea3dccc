#include "app/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString SingleInstance::lockFilePath()
{
#ifdef Q_OS_WIN
    const auto location = QStandardPaths::TempLocation;
#else
    const auto location = QStandardPaths::RuntimeLocation;
#endif
    return QDir(QStandardPaths::writableLocation(location)).filePath(u"taufwerk.lock"_s);
}

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // No age limit: a Taufwerk left open for days still holds its lock; only
    // a lock whose process is gone counts as stale.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

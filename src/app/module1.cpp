#include "app/module1.h"

#include "app/form1.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString Module1::lockFilePath()
{
#ifdef Q_OS_WIN
    const auto location = QStandardPaths::TempLocation;
#else
    const auto location = QStandardPaths::RuntimeLocation;
#endif
    return QDir(QStandardPaths::writableLocation(location)).filePath(u"taufwerk.lock"_s);
}

bool Module1::Main()
{
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // No age limit: a Taufwerk left open for days still holds its lock; only
    // a lock whose process is gone counts as stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        return false;
    auto *form = new Form1;
    form->show();
    return true;
}

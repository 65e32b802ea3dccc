// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/singleinstance.h"

#include "common/runtimefolder.h"
#include "launch/handoverformat.h"
#include "launch/instancelock_linux.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

// Closing the file drops the lock; a process that ends without this closes it
// all the same.
struct SingleInstance::Lock {
    int fd;
    ~Lock() { ::close(fd); }
};

namespace {

Failure failureAt(const QString &path, int error)
{
    Failure failure = Failure::ofSystem(error);
    failure.reason.prepend(path + u": "_s);
    return failure;
}

} // namespace

// The lock file lies in the per-user runtime folder.
SingleInstance::SingleInstance()
{
    const std::optional<QString> folder = runtimeFolder();
    if (!folder) {
        m_failure = runtimeFolderMissing();
        return;
    }
    const QString path = QDir(*folder).filePath(QLatin1StringView(HandOverFormat::lockFileName));
    const InstanceLock lock = lockInstance(QFile::encodeName(path).constData());
    switch (lock.outcome) {
    case InstanceLock::Outcome::Taken:
        m_lock.reset(new Lock{lock.fd});
        m_state = State::Taken;
        return;
    case InstanceLock::Outcome::HeldElsewhere:
        m_state = State::HeldElsewhere;
        return;
    case InstanceLock::Outcome::NotARegularFile:
        m_failure = {0, path + u": "_s + reasonText(Reason::NotARegularFile)};
        return;
    case InstanceLock::Outcome::Failed:
        m_failure = failureAt(path, lock.error);
        return;
    }
}

SingleInstance::~SingleInstance() = default;

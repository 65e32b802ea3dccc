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
        m_failure = Failure::because(Reason::NotARegularFile).at(path);
        return;
    case InstanceLock::Outcome::Failed:
        m_failure = Failure::ofNative(lock.error).at(path);
        return;
    }
}

SingleInstance::~SingleInstance() = default;

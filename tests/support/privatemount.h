// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Mounts for tests that need a file system of their own: small, or read-only.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <sched.h>
#include <sys/mount.h>

// Mounts that only this process sees: the thread that mounts first enters a
// mount namespace of its own, so no mount outlives the test, not even after
// a crash. Where the process may not mount, nothing is mounted.
class PrivateMount {
public:
    // A tmpfs of the given size at the directory at.
    static std::unique_ptr<PrivateMount> tmpfs(const QString &at, int kibibytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + 'k';
        return make(at, [&](const char *target) {
            return ::mount("tmpfs", target, "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) ==
                   0;
        });
    }
    // The directory at, read-only from here on.
    static std::unique_ptr<PrivateMount> readOnly(const QString &at)
    {
        return make(at, [](const char *target) {
            return ::mount(target, target, nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, target, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
                       0;
        });
    }
    ~PrivateMount() { ::umount2(m_target.constData(), MNT_DETACH); }

private:
    template <typename Mount>
    static std::unique_ptr<PrivateMount> make(const QString &at, Mount mount)
    {
        static const bool ownNamespace =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray target = QFile::encodeName(at);
        if (!ownNamespace || !mount(target.constData()))
            return nullptr;
        return std::unique_ptr<PrivateMount>(new PrivateMount(target));
    }
    explicit PrivateMount(const QByteArray &target) : m_target(target) {}

    QByteArray m_target;
};

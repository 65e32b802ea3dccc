// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Makes a thread's kernel answer as a file system without RENAME_NOREPLACE
// does (FUSE exfat, NFS), and one without hard links as well (fat), so the
// fallbacks of the rename run on any disk.

#include <cerrno>
#include <cstddef>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>

// How much of the kernel's help the rename gets.
enum class Refusal { None, Flag, FlagAndLinks };

// Makes the calling thread's kernel answer as a file system without
// RENAME_NOREPLACE does (FUSE exfat, NFS): EINVAL for renameat2 with a flag;
// and, for one without hard links either (fat), EPERM for every link.
inline bool refuseInThisThread(Refusal refusal)
{
    constexpr auto nr = offsetof(seccomp_data, nr);
    constexpr auto flags = offsetof(seccomp_data, args) + 4 * sizeof(__u64); // low half on x86/arm
    const __u32 linkAnswer =
        refusal == Refusal::FlagAndLinks ? SECCOMP_RET_ERRNO | EPERM : SECCOMP_RET_ALLOW;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, nr),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, linkAnswer),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
    };
    const sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The filter cannot be lifted again, so the work runs in a thread of its
// own. -1: the kernel offers no such filter.
inline int runUnder(Refusal refusal, const std::function<int()> &work)
{
    int result = -1;
    std::thread worker([&] {
        if (refusal == Refusal::None || refuseInThisThread(refusal))
            result = work();
    });
    worker.join();
    return result;
}

// Makes the calling thread's kernel answer every call of one kind with the
// given error, as a disk or a share in trouble would.
inline bool refuseCallInThisThread(__u32 call, int error)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | __u32(error)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Makes the calling thread's kernel answer every new inotify watch as it does
// once all the user's watches are taken: ENOSPC.
inline bool refuseWatchesInThisThread()
{
    return refuseCallInThisThread(__NR_inotify_add_watch, ENOSPC);
}

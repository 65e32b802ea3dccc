// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Root passes every permission bit; while this lives, the calling thread does
// not: it lowers the capabilities that override them, for this thread alone.
class PermissionBitsHold {
public:
    PermissionBitsHold()
    {
        if (::geteuid() != 0) {
            m_holds = true;
            return;
        }
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
        m_holds = m_lowered;
    }
    ~PermissionBitsHold()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionBitsHold(const PermissionBitsHold &) = delete;
    PermissionBitsHold &operator=(const PermissionBitsHold &) = delete;

    bool holds() const { return m_holds; }

private:
    __user_cap_header_struct m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
    bool m_holds = false;
};

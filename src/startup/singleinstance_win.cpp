// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/singleinstance.h"

#include "launch/handoverformat.h"

#include <qt_windows.h>

// A process that ends without this has its handles closed all the same.
struct SingleInstance::Lock {
    HANDLE mutex;
    ~Lock() { CloseHandle(mutex); }
};

// A named mutex in the user's session: it exists while a process holds a
// handle to it, and Windows closes the handle when the process ends.
SingleInstance::SingleInstance()
{
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, HandOverFormat::mutexName);
    if (mutex == nullptr) {
        m_failure = Failure::ofNative(int(GetLastError()));
        return;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        m_state = State::HeldElsewhere;
        return;
    }
    m_lock.reset(new Lock{mutex});
    m_state = State::Taken;
}

SingleInstance::~SingleInstance() = default;

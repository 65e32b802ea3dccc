// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"

#include <QString>

#include <memory>

// One Taufwerk per user session. The lock is one the kernel holds for as long
// as this process lives and drops however it ends, so nothing a crash, a
// damaged file or a renamed host leaves behind can keep the program from
// starting.
class SingleInstance {
public:
    enum class State {
        Taken,         // this process is the one
        HeldElsewhere, // a live Taufwerk holds it
        Unavailable,   // no lock could be taken: whether one runs is unknown
    };

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    State state() const { return m_state; }
    // Why the lock is unavailable, naming the lock where there is one.
    const Failure &failure() const { return m_failure; }

private:
    struct Lock; // the open lock file, or the mutex: platform code

    std::unique_ptr<Lock> m_lock;
    State m_state = State::Unavailable;
    Failure m_failure;
};

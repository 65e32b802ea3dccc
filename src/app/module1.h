#pragma once

#include "app/instancelock.h"

#include <memory>

// Start-up: one Taufwerk per user session, held for the program's life.
class Module1 {
public:
    // Shows the main window and returns true, or returns false at once when
    // another instance runs; that one is neither raised nor told anything.
    // When that cannot be checked, the window comes all the same.
    bool Main();

private:
    std::unique_ptr<InstanceLock> m_lock;
};

#pragma once

#include "app/instancelock.h"
#include "intake/pathbatch.h"

#include <memory>

// Start-up: one Taufwerk per user session, held for the program's life.
class Module1 {
public:
    // Shows the main window and returns true, or returns false at once when
    // another instance runs; that one is neither raised nor told anything.
    // When that cannot be checked, the window comes all the same.
    // Files given come listed as if dropped; while another instance runs
    // they are handed to it instead, and exitCode() tells whether they arrived.
    bool Main(const PathBatch &files = {});
    int exitCode() const { return m_exitCode; }

private:
    int m_exitCode = 0;
    std::unique_ptr<InstanceLock> m_lock;
};

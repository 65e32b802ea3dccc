#pragma once

#include <QLockFile>

#include <memory>

// Start-up: one Taufwerk per user. The lock is held for the program's life;
// a lock left behind by a crashed Taufwerk is taken over.
class Module1 {
public:
    // Shows the main window and returns true, or returns false at once when
    // another instance runs; that one is neither raised nor told anything.
    bool Main();

    static QString lockFilePath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

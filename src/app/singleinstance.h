#pragma once

#include <QLockFile>

#include <memory>

// One Taufwerk per user. The lock is held for the program's life; a lock left
// behind by a crashed Taufwerk is taken over.
class SingleInstance {
public:
    // True when this process is the one Taufwerk; false at once when another
    // runs, which is neither raised nor told anything.
    bool acquire();

    static QString lockFilePath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

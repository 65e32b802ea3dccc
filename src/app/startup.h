#pragma once

#include "app/singleinstance.h"
#include "intake/pathbatch.h"

struct CommandLine;

#include <memory>

// Start-up: one Taufwerk per user session, held for the program's life.
class Startup {
public:
    // Shows the main window, the files given listed as if dropped, and
    // returns true. While another Taufwerk runs, returns false at once: the
    // files are handed to that one instead (it is neither raised nor told
    // anything else), and exitCode() tells whether they arrived. When that
    // cannot be checked, the window comes all the same.
    bool run(const PathBatch &files = {});
    int exitCode() const { return m_exitCode; }

private:
    int m_exitCode = 0;
    std::unique_ptr<SingleInstance> m_instance;
};

// Answers a command line that asks for no window: the usage or the version on
// standard output (exit code 0), or an unknown option in one line on standard
// error (exit code 2).
int answerCommandLine(const CommandLine &commandLine);

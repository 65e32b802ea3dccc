// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "intake/pathbatch.h"
#include "startup/singleinstance.h"

#include <QByteArray>

#include <memory>

class FileHandOver;

// Start-up: one Taufwerk per user session, held for the program's life.
class Startup {
public:
    // Takes over the lock a start took before its QApplication, if it did.
    explicit Startup(std::unique_ptr<SingleInstance> instance = {});

    // Shows the main window, the files given listed as if dropped, and
    // returns true. While another Taufwerk runs, returns false at once: the
    // files are handed to that one instead, with this start's activation
    // token, so its window comes forward; exitCode() tells whether they
    // arrived. When that cannot be checked, the window comes all the same.
    bool run(const PathBatch &files = {}, const QByteArray &activationToken = {});
    int exitCode() const { return m_exitCode; }

private:
    void letGoWhenClosed(FileHandOver *handOver);

    int m_exitCode = 0;
    std::unique_ptr<SingleInstance> m_instance;
};

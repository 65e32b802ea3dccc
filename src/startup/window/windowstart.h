// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "intake/pathbatch.h"
#include "startup/singleinstance.h"

#include <memory>

class FileHandOver;

// The window's start: the last step of a start that hands nothing over. It
// keeps the instance lock for the program's life.
class WindowStart {
public:
    explicit WindowStart(std::unique_ptr<SingleInstance> instance);

    // Shows the main window, the files given listed as if dropped, and
    // listens for later starts' files while it holds the lock. When whether
    // another Taufwerk runs cannot be checked, the window comes all the same.
    void show(const PathBatch &files);

private:
    void letGoWhenClosed(FileHandOver *handOver);

    std::unique_ptr<SingleInstance> m_instance;
};

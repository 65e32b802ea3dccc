// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The instance lock without Qt: the program file looks for a running
// Taufwerk before it has loaded Qt, and the window takes the lock with it.
struct InstanceLock {
    enum class Outcome {
        Taken,           // fd holds it until closed
        HeldElsewhere,   // a live Taufwerk holds it
        NotARegularFile, // something else stands where the lock goes
        Failed,          // error says why
    };
    Outcome outcome;
    int fd = -1;
    int error = 0;
};

// An advisory flock on the file at path, made if missing. What the file
// holds does not matter, nor who made it: only a process that still has it
// open and locked keeps another Taufwerk out.
InstanceLock lockInstance(const char *path);

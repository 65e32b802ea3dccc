// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>

// The file system a mount's block device holds, as its boot sector names it
// in lower case ("exfat", "ntfs"), for the mount's source as the table of
// mounts spells it. Empty where the source is no block device, cannot be
// read, or has not answered within the time given.
QByteArray bootSectorName(QByteArrayView mountSource, std::chrono::milliseconds within);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A field of the system's table of mounts (/proc/self/mountinfo) as the
// system names it: the table spells a blank, a tab, a line break and a
// backslash in a field as \040, \011, \012 and \134, so that its fields stay
// apart. A backslash that starts no such escape stands for itself.
QByteArray unescapedMountField(QByteArrayView field);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

// Paths as cameras, phones and scanners leave them in a user's folders
// ("/home/anna/Bilder/Urlaub 2026/IMG_12345.jpg"), in random order; the same
// seed gives the same paths.
QStringList realisticPaths(qsizetype count, quint32 seed);

// count different file names for one folder (IMG_00000.jpg, IMG_00001.jpg,
// ...) in random order, as a camera's card holds them.
QStringList cameraNames(qsizetype count, quint32 seed);

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reading and writing whole small files, for tests that look at what the
// program left on disk.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestSupport {

// What the file at path holds; "<missing>" when it cannot be read.
inline QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the file at path hold contents, and nothing else; false when it cannot.
inline bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace TestSupport

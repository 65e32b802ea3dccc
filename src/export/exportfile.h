// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "export/replacingfile.h"

#include <QString>
#include <QStringView>

#include <optional>

// The export file, written as one whole: the lines go to a temporary file
// beside it, which replaces the export file only once every line is written.
// A failure at any step leaves an existing export file as it was, and a link
// named like it is replaced, never written through.
class ExportFile {
public:
    // The failure number of a file that another program holds open: the
    // export's message for it knows it by this number.
    static constexpr int HeldOpen = 70;

    explicit ExportFile(const QString &path);

    // An ordinary file counts, and so does a symbolic link (dangling or not),
    // since it is what "Ja" replaces; so does anything else but a directory
    // (a FIFO, a socket, a device), which the user hears about before it is
    // refused. A directory of that name does not count.
    static bool exists(const QString &path);

    // Each step answers why it failed, if it did; after a failure the file
    // is done with, and the old one stays as it was.
    std::optional<Failure> open();
    // One line: the row that appendRow(QString &) appends straight to the
    // file's buffer (a long list then costs no string per row), in the file's
    // encoding (encoded()), then CR LF, the file's line ending on every
    // platform. A row holding a line break fails the whole file.
    template <typename AppendRow> std::optional<Failure> writeLine(AppendRow appendRow)
    {
        const qsizetype lineStart = m_text.size();
        appendRow(m_text);
        return endLine(lineStart);
    }
    std::optional<Failure> commit();

private:
    std::optional<Failure> endLine(qsizetype lineStart);
    std::optional<Failure> writeChunk();

    // Platform part: whether another process holds the file open.
    static bool isHeldOpenElsewhere(const QString &path);
    // Rows in the file's encoding. Platform part: on Linux the bytes the
    // names have on disk, on Windows the ANSI code page.
    static QByteArray encoded(QStringView rows);

    QString m_path;
    ReplacingFile m_file;
    QString m_text;       // lines not yet written
    qsizetype m_rows = 0; // lines ended so far
};

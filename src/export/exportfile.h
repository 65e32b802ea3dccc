// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"
#include "export/replacingfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The lines of the export in the file's encoding, gathered in pieces: each
// row's text, then CR LF, the file's line ending on every platform. Rows are
// counted from the one given, so that the rows of one list can be gathered
// in parts, each by a gatherer of its own.
class ExportLines {
public:
    explicit ExportLines(qsizetype firstRow = 0);

    // One line: the row that appendRow(QString &) appends straight to the
    // text (a long list then costs no string per row). A row holding a line
    // break fails the whole file.
    template <typename AppendRow> std::optional<Failure> add(AppendRow appendRow)
    {
        const qsizetype lineStart = m_text.size();
        appendRow(m_text);
        return endLine(lineStart);
    }
    // Whether the lines gathered make a piece worth writing.
    bool isPieceFull() const;
    // The lines gathered since the last piece, in the file's encoding.
    QByteArray takePiece();

private:
    std::optional<Failure> endLine(qsizetype lineStart);
    // Platform part: on Linux the bytes the names have on disk, on Windows
    // the ANSI code page.
    static QByteArray encoded(QStringView rows);

    QString m_text; // lines not yet taken
    qsizetype m_row;
};

// The export file, written as one whole: the lines go to a temporary file
// beside it, which replaces the export file only once every line is written.
// A failure at any step leaves an existing export file as it was, and a link
// named like it is replaced, never written through.
class ExportFile {
public:
    explicit ExportFile(const QString &path);

    // An ordinary file counts, and so does a symbolic link (dangling or not),
    // since it is what "Ja" replaces; so does anything else but a directory
    // (a FIFO, a socket, a device), which the user hears about before it is
    // refused. A directory of that name does not count.
    static bool exists(const QString &path);

    // Each step answers why it failed, if it did; after a failure the file
    // is done with, and the old one stays as it was.
    std::optional<Failure> open();
    // One line, as ExportLines::add() takes it.
    template <typename AppendRow> std::optional<Failure> writeLine(AppendRow appendRow)
    {
        if (std::optional<Failure> failure = m_lines.add(appendRow))
            return failure;
        return m_lines.isPieceFull() ? m_file.write(m_lines.takePiece()) : std::nullopt;
    }
    // Later rows, gathered elsewhere, after the lines written so far; no
    // line is added here after them.
    std::optional<Failure> writePieces(const QList<QByteArray> &pieces);
    std::optional<Failure> commit();

private:
    // Platform part: whether another process holds the file open.
    static bool isHeldOpenElsewhere(const QString &path);

    QString m_path;
    ReplacingFile m_file;
    ExportLines m_lines;
};

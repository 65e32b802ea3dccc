#pragma once

#include "export/replacingfile.h"

#include <QString>
#include <QStringView>

// The export file, written as one whole: the lines go to a temporary file
// beside it, which replaces the export file only once every line is written.
// A failure at any step leaves an existing export file as it was, and a link
// named like it is replaced, never written through.
class ExportFile {
public:
    struct Failure {
        bool heldOpen = false;    // another program holds the file open
        bool notAFile = false;    // a FIFO, a socket or a device stands under the name
        qsizetype brokenRow = -1; // the row, from 0, whose name holds a line break
        int number = 0;           // otherwise the system's failure number
        QString description;      // and its description
    };

    explicit ExportFile(const QString &path);

    // An ordinary file counts, and so does a symbolic link (dangling or not),
    // since it is what "Ja" replaces; so does anything else but a directory
    // (a FIFO, a socket, a device), which the user hears about before it is
    // refused. A directory of that name does not count.
    static bool exists(const QString &path);

    // Each step does nothing once one has failed; failed() tells.
    void open();
    // One line: the row that appendRow(QString &) appends straight to the
    // file's buffer (a long list then costs no string per row), in the file's
    // encoding (encoded()), then CR LF, the file's line ending on every
    // platform. A row holding a line break fails the whole file.
    template <typename AppendRow> void writeLine(AppendRow appendRow)
    {
        if (m_failed)
            return;
        const qsizetype lineStart = m_text.size();
        appendRow(m_text);
        endLine(lineStart);
    }
    void commit();

    bool failed() const { return m_failed; }
    const Failure &failure() const { return m_failure; }

private:
    void endLine(qsizetype lineStart);
    void writeChunk();
    void failWithSystemError(int number);

    // Platform part: whether another process holds the file open.
    static bool isHeldOpenElsewhere(const QString &path);
    // Rows in the file's encoding. Platform part: on Linux the bytes the
    // names have on disk, on Windows the ANSI code page.
    static QByteArray encoded(QStringView rows);

    QString m_path;
    ReplacingFile m_file;
    QString m_text;       // lines not yet written
    qsizetype m_rows = 0; // lines ended so far
    bool m_failed = false;
    Failure m_failure;
};

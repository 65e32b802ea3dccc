// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/failure.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// A file written whole under a temporary name beside its final name, which
// then takes that name over in one step. Whatever stands there, a file or a
// symbolic link, is replaced itself: a link is never followed, its target
// never opened. Until the step, and after any failure, the final name keeps
// what it had; the temporary file goes with this object.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString &path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Each step answers why it failed, if it did.
    std::optional<Failure> open();
    std::optional<Failure> write(const QByteArray &bytes);
    // The data reaches the disk before the name changes, so a crash leaves
    // the old file or the new one, never an empty one.
    std::optional<Failure> commit();

private:
    QString temporaryName() const;
    // Closes and removes the temporary file, if there is one.
    void discard();
    Failure failAndDiscard(int error)
    {
        discard();
        return Failure::ofNative(error);
    }

    QString m_path;
    QString m_temporaryPath; // empty once it is the final file
    struct OpenFile;         // the temporary file's descriptor or handle: platform code

    std::unique_ptr<OpenFile> m_file; // open while it is written
};

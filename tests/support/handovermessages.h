// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "startup/handovermessage.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Whole messages for the tests: made from a list of paths, and read back into
// one. The program itself writes a message path by path and reads it slice by
// slice (HandOverMessage::Writer, check, pathAt).
namespace HandOverMessage {

// The message for these paths; empty when it would exceed maxSize.
inline QByteArray encode(const QList<QByteArray> &paths, const QByteArray &activationToken = {})
{
    Writer writer(activationToken);
    qsizetype bytes = 0;
    for (const QByteArray &path : paths)
        bytes += Writer::costOf(path.size());
    if (bytes > maxSize)
        return {};
    writer.reserve(bytes);
    for (const QByteArray &path : paths)
        writer.append(path);
    return std::move(writer).finish();
}

struct Contents {
    QList<QByteArray> paths;
    QByteArray activationToken;
};

// The paths and token of a whole message; nothing for anything malformed.
inline std::optional<Contents> read(QByteArrayView message)
{
    std::optional<Checked> checked = check(message);
    if (!checked)
        return std::nullopt;
    Contents contents{{}, std::move(checked->activationToken)};
    contents.paths.reserve(checked->pathCount);
    for (qsizetype i = 0, at = checked->firstPathAt; i < checked->pathCount; ++i)
        contents.paths.append(pathAt(message, at).toByteArray());
    return contents;
}

// Its paths alone.
inline std::optional<QList<QByteArray>> decode(QByteArrayView message)
{
    std::optional<Contents> contents = read(message);
    if (!contents)
        return std::nullopt;
    return std::move(contents->paths);
}

} // namespace HandOverMessage

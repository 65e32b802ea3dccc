// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/handovermessage.h"

#include <QtEndian>

namespace {

using HandOverFormat::version;
using HandOverFormat::versionWithoutToken;
// The magic as a QByteArrayView, so received bytes can be compared with it directly.
constexpr QByteArrayView magic(HandOverFormat::magic.data(),
                               qsizetype(HandOverFormat::magic.size()));

// Reads the message front to back and fails at the first byte that does not fit.
class Reader {
public:
    // m_rest holds the bytes not yet read. A read that finds too few bytes leaves it unchanged and
    // returns nothing.
    explicit Reader(QByteArrayView bytes) : m_rest(bytes) {}

    std::optional<quint32> number()
    {
        if (m_rest.size() < 4)
            return std::nullopt;
        const quint32 value = qFromBigEndian<quint32>(m_rest.data());
        m_rest = m_rest.sliced(4);
        return value;
    }

    std::optional<QByteArrayView> bytes(quint32 length)
    {
        if (m_rest.size() < qsizetype(length))
            return std::nullopt;
        const QByteArrayView value = m_rest.first(length);
        m_rest = m_rest.sliced(length);
        return value;
    }

    bool atEnd() const { return m_rest.isEmpty(); }
    qsizetype rest() const { return m_rest.size(); }

private:
    QByteArrayView m_rest;
};

} // namespace

namespace HandOverMessage {

Writer::Writer(const QByteArray &activationToken)
{
    std::string_view token(activationToken.constData(), std::size_t(activationToken.size()));
    if (!HandOverFormat::usableToken(token))
        token = {};
    // The size and the number of paths once they are known.
    m_message.resize(qsizetype(HandOverFormat::headSize(token.size())));
    // Size and count go in as 0 for now; finish() writes the real ones over them.
    HandOverFormat::putHead(m_message.data(), 0, token, 0);
    // The count is the last four bytes of the head: with a 10-byte token the head is 16+4+10+4 =
    // 34 bytes, and the count starts at 30.
    m_countAt = m_message.size() - 4;
}

void Writer::append(QByteArrayView path)
{
    // Once one path would take the message past maxSize, it stays too large. Later paths are
    // dropped too, and finish() answers empty.
    if (m_tooLarge || m_message.size() + costOf(path.size()) > maxSize) {
        m_tooLarge = true;
        return;
    }
    const qsizetype at = m_message.size();
    m_message.resize(at + 4);
    HandOverFormat::putNumber(m_message.data() + at, quint32(path.size()));
    m_message.append(path);
    ++m_pathCount;
}

QByteArray Writer::finish() &&
{
    if (m_tooLarge)
        return {};
    // The size follows the magic and the version, at 8 + 4 = 12.
    HandOverFormat::putNumber(m_message.data() + magic.size() + 4, quint32(m_message.size()));
    HandOverFormat::putNumber(m_message.data() + m_countAt, quint32(m_pathCount));
    return std::move(m_message);
}

qsizetype announcedSize(QByteArrayView received)
{
    // Only as much of the magic as has arrived is compared, so a first read of "Tau" already
    // passes. The result is -1 for bytes that cannot start a message, 0 while too few have come,
    // and otherwise the announced size.
    const qsizetype known = std::min(received.size(), magic.size());
    if (received.first(known) != magic.first(known))
        return -1;
    if (received.size() < headerSize)
        return 0;
    Reader header(received.sliced(magic.size()));
    // Both numbers are there: at least headerSize bytes have arrived, so 8 follow the magic.
    const quint32 messageVersion = *header.number();
    const quint32 size = *header.number();
    // The smallest message is the header and a path count: 20 bytes, as a version 1 message with
    // no paths.
    if ((messageVersion != version && messageVersion != versionWithoutToken) ||
        size < headerSize + 4 || size > maxSize)
        return -1;
    return qsizetype(size);
}

std::optional<Checked> check(QByteArrayView message)
{
    const qsizetype size = announcedSize(message);
    if (size <= 0 || size != message.size())
        return std::nullopt;
    Checked checked;
    Reader reader(message.sliced(headerSize));
    // A version 1 message has no token, so activationToken stays empty.
    if (qFromBigEndian<quint32>(message.data() + magic.size()) == version) {
        const std::optional<quint32> tokenSize = reader.number();
        if (!tokenSize || *tokenSize > maxTokenSize)
            return std::nullopt;
        const std::optional<QByteArrayView> token = reader.bytes(*tokenSize);
        if (!token || token->contains('\0'))
            return std::nullopt;
        checked.activationToken = token->toByteArray();
    }
    const std::optional<quint32> count = reader.number();
    if (!count)
        return std::nullopt;
    checked.pathCount = *count;
    // The offset just after the count, where the first pathAt() call starts.
    checked.firstPathAt = message.size() - reader.rest();
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint32> length = reader.number();
        // A path with length 0, one cut short, or one holding a NUL rejects the whole message.
        if (!length || *length == 0)
            return std::nullopt;
        const std::optional<QByteArrayView> path = reader.bytes(*length);
        if (!path || path->contains('\0'))
            return std::nullopt;
    }
    // Bytes left after the last path also reject the message.
    if (!reader.atEnd())
        return std::nullopt;
    return checked;
}

QByteArrayView pathAt(QByteArrayView message, qsizetype &at)
{
    // Expects a message that check() accepted, and at set to firstPathAt or to where the last call
    // left it. Each call moves at past the path, by 4 plus its length.
    const qsizetype length = qFromBigEndian<quint32>(message.data() + at);
    const QByteArrayView path = message.sliced(at + 4, length);
    at += 4 + length;
    return path;
}

QByteArrayView reply()
{
    return QByteArrayView(HandOverFormat::reply.data(), qsizetype(HandOverFormat::reply.size()));
}

QByteArrayView closingReply()
{
    return QByteArrayView(HandOverFormat::closingReply.data(),
                          qsizetype(HandOverFormat::closingReply.size()));
}

} // namespace HandOverMessage

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/handoverclient.h"

#include "launch/handoverformat.h"

namespace HandOverClient {

bool Sender::put(std::string_view bytes)
{
    while (!bytes.empty()) {
        // Copies as much as the buffer still has room for; a full buffer is sent before the next
        // round, so bytes longer than the buffer go out in buffer-sized pieces and the rest waits
        // for a later flush.
        const std::size_t taken = bytes.copy(m_buffer.data() + m_used, m_buffer.size() - m_used);
        m_used += taken;
        bytes.remove_prefix(taken);
        if (m_used == m_buffer.size() && !flush())
            return false;
    }
    return true;
}

bool Sender::putNumber(std::uint32_t number)
{
    std::array<char, 4> bytes;
    HandOverFormat::putNumber(bytes.data(), number);
    return put({bytes.data(), bytes.size()});
}

bool Sender::flush()
{
    const bool sent = m_line.send({m_buffer.data(), m_used}, m_deadline);
    // Emptied even when sending failed.
    m_used = 0;
    return sent;
}

Answer exchange(Line &line, const std::function<bool(Sender &)> &write)
{
    // One deadline covers both writing the message and waiting for the reply.
    const Clock::time_point deadline = Clock::now() + HandOverFormat::answerWithin;
    Sender sender(line, deadline);
    std::array<char, HandOverFormat::reply.size()> reply;
    // The final flush sends what put left in the buffer; receive wants exactly as many bytes as
    // the reply holds.
    if (!write(sender) || !sender.flush() || !line.receive(reply, deadline))
        return Answer::None;
    const std::string_view answer(reply.data(), reply.size());
    if (answer == HandOverFormat::reply)
        return Answer::Taken;
    if (answer == HandOverFormat::closingReply)
        return Answer::WindowClosed;
    return Answer::None;
}

} // namespace HandOverClient

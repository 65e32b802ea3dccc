// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/handoversocket_linux.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using HandOverClient::Clock;

namespace {

// Waits until the socket is ready for event before the deadline.
bool readyBefore(int fd, short event, Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return false;
    pollfd watched{fd, event, 0};
    int result;
    do
        result = ::poll(&watched, 1, int(left));
    while (result < 0 && errno == EINTR);
    return result > 0;
}

// After a send, receive or connect that failed: whether to call it again,
// since it was interrupted or the socket is ready once more before the
// deadline.
bool mayRetry(int fd, short event, Clock::time_point deadline)
{
    if (errno == EINTR)
        return true;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return false;
    return readyBefore(fd, event, deadline);
}

} // namespace

HandOverSocket::~HandOverSocket()
{
    ::close(m_fd);
}

bool HandOverSocket::send(std::string_view bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        const ssize_t written = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written > 0)
            bytes.remove_prefix(std::size_t(written));
        else if (written < 0 && !mayRetry(m_fd, POLLOUT, deadline))
            return false;
    }
    return true;
}

bool HandOverSocket::receive(std::span<char> into, Clock::time_point deadline)
{
    std::size_t received = 0;
    while (received < into.size()) {
        const ssize_t read = ::recv(m_fd, into.data() + received, into.size() - received, 0);
        if (read > 0)
            received += std::size_t(read);
        else if (read == 0 || !mayRetry(m_fd, POLLIN, deadline))
            return false;
    }
    return true;
}

std::unique_ptr<HandOverSocket> connectHandOverSocket(const std::string &path,
                                                      Clock::time_point deadline, int &error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        error = ENAMETOOLONG;
        return nullptr;
    }
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    auto socket = std::make_unique<HandOverSocket>(fd);
    while (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        // A full queue makes room as the window takes earlier starts; the
        // socket cannot say when, so it is asked again a moment later.
        error = errno;
        if (error == EAGAIN && Clock::now() < deadline)
            ::poll(nullptr, 0, 1);
        else if (error != EINTR)
            return nullptr;
    }
    return socket;
}

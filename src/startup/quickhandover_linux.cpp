// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/quickhandover_linux.h"

#include "intake/cleanpath.h"
#include "intake/plainpath.h"
#include "startup/handoverformat.h"
#include "startup/handovertexts.h"
#include "startup/instancelock_linux.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// As long as Qt's way gives a window busy with a long batch to look up.
constexpr auto answerWithin = std::chrono::seconds(10);

// The runtime folder, with its '/', where Qt would take the same one as it
// stands: XDG_RUNTIME_DIR, clean and absolute, a folder of this user's that
// only they may enter. Anything else Qt looks at more closely.
std::string runtimeFolder()
{
    const char *variable = std::getenv("XDG_RUNTIME_DIR");
    const std::string_view folder = variable ? variable : "";
    struct stat status;
    if (folder.size() < 2 || folder.front() != '/' || !isCleanSlashPath(folder) ||
        ::stat(variable, &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 07777) != 0700)
        return {};
    return std::string(folder) + '/';
}

// Closes a descriptor however the hand-over ends.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// After a send or receive that failed: whether to call it again, since it
// was interrupted or the socket is ready once more before the deadline.
bool mayRetry(int fd, short event, Clock::time_point deadline)
{
    if (errno == EINTR)
        return true;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return false;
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

// Writes through a buffer of its own, a few pages at a time: the message is
// never put together whole.
class Sender {
public:
    Sender(int fd, Clock::time_point deadline) : m_fd(fd), m_deadline(deadline) {}

    bool put(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t taken =
                bytes.copy(m_buffer.data() + m_used, m_buffer.size() - m_used);
            m_used += taken;
            bytes.remove_prefix(taken);
            if (m_used == m_buffer.size() && !flush())
                return false;
        }
        return true;
    }

    bool putNumber(std::uint32_t number)
    {
        std::array<char, 4> bytes;
        HandOverFormat::putNumber(bytes.data(), number);
        return put({bytes.data(), bytes.size()});
    }

    bool flush()
    {
        std::size_t sent = 0;
        while (sent < m_used) {
            const ssize_t written =
                ::send(m_fd, m_buffer.data() + sent, m_used - sent, MSG_NOSIGNAL);
            if (written > 0)
                sent += std::size_t(written);
            else if (written < 0 && !mayRetry(m_fd, POLLOUT, m_deadline))
                return false;
        }
        m_used = 0;
        return true;
    }

private:
    int m_fd;
    Clock::time_point m_deadline;
    std::array<char, 64 * 1024> m_buffer;
    std::size_t m_used = 0;
};

bool send(int fd, const std::vector<PlainPath> &paths, std::size_t pathBytes,
          std::string_view token, Clock::time_point deadline)
{
    std::string head(HandOverFormat::headSize(token.size()), '\0');
    const std::size_t size = head.size() + pathBytes;
    HandOverFormat::putHead(head.data(), std::uint32_t(size), token, std::uint32_t(paths.size()));
    Sender sender(fd, deadline);
    if (!sender.put(head))
        return false;
    for (const PlainPath &path : paths) {
        if (!sender.putNumber(std::uint32_t(path.size())) || !sender.put(path.folder) ||
            !sender.put(path.name))
            return false;
    }
    return sender.flush();
}

// The reply, or nothing when none came in time.
std::string answer(int fd, Clock::time_point deadline)
{
    std::string reply(HandOverFormat::reply.size(), '\0');
    std::size_t received = 0;
    while (received < reply.size()) {
        const ssize_t read = ::recv(fd, reply.data() + received, reply.size() - received, 0);
        if (read > 0)
            received += std::size_t(read);
        else if (read == 0 || !mayRetry(fd, POLLIN, deadline))
            return {};
    }
    return reply;
}

// Connects at once or not at all: a window that is not listening yet is
// waited for the Qt way.
int connectTo(const std::string &socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        return -1;
    socketPath.copy(address.sun_path, socketPath.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string_view activationTokenOfThisStart()
{
    for (const char *name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        if (const char *token = std::getenv(name); token && *token)
            return token;
    }
    return {};
}

std::optional<int> handOverWithoutQt(int argc, char **argv)
{
    const std::string start = startFolder(); // the paths point into it
    const std::optional<std::vector<PlainPath>> paths = plainPaths(argc, argv, start);
    if (!paths || paths->empty())
        return std::nullopt;
    const std::string folder = runtimeFolder();
    if (folder.empty())
        return std::nullopt;
    // Taken here, the lock is dropped at once: the window takes it again.
    const InstanceLock lock = lockInstance((folder + "taufwerk.lock").c_str());
    const Descriptor lockFile{lock.fd};
    if (lock.outcome != InstanceLock::Outcome::HeldElsewhere)
        return std::nullopt;
    std::string_view token = activationTokenOfThisStart();
    if (!HandOverFormat::usableToken(token))
        token = {};
    std::size_t pathBytes = 0;
    for (const PlainPath &path : *paths)
        pathBytes += HandOverFormat::costOf(path.size());
    if (HandOverFormat::headSize(token.size()) + pathBytes > HandOverFormat::maxSize)
        return std::nullopt;
    const Descriptor socket{connectTo(folder + "taufwerk.socket")};
    if (socket.fd < 0)
        return std::nullopt;
    // Once connected, the start does not try again: the window may have
    // taken what it sent, and would list the files twice.
    const Clock::time_point deadline = Clock::now() + answerWithin;
    const std::string reply =
        send(socket.fd, *paths, pathBytes, token, deadline) ? answer(socket.fd, deadline) : "";
    // A window that has closed took nothing: the Qt way waits for its lock
    // and shows a window of its own.
    if (reply == HandOverFormat::closingReply)
        return std::nullopt;
    if (reply != HandOverFormat::reply) {
        std::fputs((std::string("Taufwerk: ") + HandOverTexts::notHandedOver +
                    HandOverTexts::notTaken + '\n')
                       .c_str(),
                   stderr);
        return 1;
    }
    return 0;
}

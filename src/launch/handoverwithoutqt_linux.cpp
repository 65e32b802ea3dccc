// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/handoverwithoutqt.h"

#include "launch/cleanpath.h"
#include "launch/handoverclient.h"
#include "launch/handoverformat.h"
#include "launch/handoversocket_linux.h"
#include "launch/handovertexts.h"
#include "launch/instancelock_linux.h"
#include "launch/plainpath.h"
#include "launch/starttoken.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// Closes the lock's descriptor however the hand-over ends.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool writeMessage(HandOverClient::Sender &sender, const std::vector<PlainPath> &paths,
                  std::size_t pathBytes, std::string_view token)
{
    std::string head(HandOverFormat::headSize(token.size()), '\0');
    const std::size_t size = head.size() + pathBytes;
    HandOverFormat::putHead(head.data(), std::uint32_t(size), token, std::uint32_t(paths.size()));
    if (!sender.put(head))
        return false;
    for (const PlainPath &path : paths) {
        if (!sender.putNumber(std::uint32_t(path.size())) || !sender.put(path.folder) ||
            !sender.put(path.name))
            return false;
    }
    return true;
}

} // namespace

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
    const InstanceLock lock = lockInstance((folder + HandOverFormat::lockFileName).c_str());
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
    // One that is not listening yet is waited for the Qt way.
    int error = 0;
    const std::unique_ptr<HandOverSocket> socket =
        connectHandOverSocket(folder + HandOverFormat::socketName,
                              HandOverClient::Clock::now() + HandOverFormat::connectWithin, error);
    if (!socket)
        return std::nullopt;
    const HandOverClient::Answer answer =
        HandOverClient::exchange(*socket, [&](HandOverClient::Sender &sender) {
            return writeMessage(sender, *paths, pathBytes, token);
        });
    // A window that has closed took nothing: the Qt way waits for its lock
    // and shows a window of its own.
    if (answer == HandOverClient::Answer::WindowClosed)
        return std::nullopt;
    if (answer != HandOverClient::Answer::Taken) {
        std::fputs((std::string("Taufwerk: ") + HandOverTexts::notHandedOver +
                    HandOverTexts::notTaken + '\n')
                       .c_str(),
                   stderr);
        return 1;
    }
    return 0;
}

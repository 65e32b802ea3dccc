// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/handoverwithqt.h"

#include "common/pathbytes.h"
#include "common/runtimefolder.h"
#include "intake/commandline.h"
#include "launch/handoverformat.h"
#include "launch/handovertexts.h"
#include "startup/handoverline.h"
#include "startup/handovermessage.h"
#include "startup/handoverserver.h"
#include "startup/terminal.h"

#include <thread>

using namespace Qt::StringLiterals;

namespace {

using HandOverClient::Clock;

// Whether the running Taufwerk has let its lock go: then this start holds it.
bool tookLock(std::unique_ptr<SingleInstance> &instance)
{
    // Replaces any earlier lock object with a fresh attempt; every state except HeldElsewhere
    // counts as this start holding the lock.
    instance = std::make_unique<SingleInstance>();
    return instance->state() != SingleInstance::State::HeldElsewhere;
}

// A Taufwerk that stops listening as its window closes lets its lock go next.
HandOverConnection connectWithin(const QString &serverName,
                                 std::unique_ptr<SingleInstance> &instance, bool &lockFree)
{
    // One deadline for every attempt, so retries never stretch the wait beyond connectWithin.
    const Clock::time_point deadline = Clock::now() + HandOverFormat::connectWithin;
    for (;;) {
        HandOverConnection connection = connectForHandOver(serverName, deadline);
        // Returns at once when connected, or when connecting failed for a reason other than nobody
        // listening.
        if (connection.line || !connection.notListening)
            return connection;
        // Nobody listens: the running Taufwerk may be ending, so the lock is tried before waiting
        // again.
        lockFree = tookLock(instance);
        // Gives up rather than sleep past the deadline, handing back the failed connection for
        // handOver to report.
        if (lockFree || Clock::now() + HandOverFormat::retryAfter >= deadline)
            return connection;
        std::this_thread::sleep_for(HandOverFormat::retryAfter);
    }
}

// The window has closed, and the process lets its lock go on its way out.
HandOverEnd takeOver(std::unique_ptr<SingleInstance> &instance)
{
    // Polls the lock until lockFreeWithin has passed since the closing reply came.
    const Clock::time_point deadline = Clock::now() + HandOverFormat::lockFreeWithin;
    while (!tookLock(instance)) {
        if (Clock::now() >= deadline)
            return {false, Failure::inWords(QString::fromUtf8(HandOverTexts::stillClosing))};
        std::this_thread::sleep_for(HandOverFormat::retryAfter);
    }
    return {true, std::nullopt};
}

HandOverEnd sendMessage(HandOverMessage::Writer &&message,
                        std::unique_ptr<SingleInstance> &instance)
{
    // No paths and not too large means nothing to hand over: the default end, which exitCodeAfter
    // turns into 0.
    if (message.pathCount() == 0 && !message.tooLarge())
        return {};
    // finish consumes the writer; a message that grew too large comes out empty and fails in
    // handOver with the too-many-files text.
    HandOverEnd end = handOver(HandOverServer::name(), std::move(message).finish(), instance);
    if (end.failure)
        end.failure->text.prepend(QString::fromUtf8(HandOverTexts::notHandedOver));
    return end;
}

} // namespace

HandOverEnd handOver(const QString &serverName, const QByteArray &message,
                     std::unique_ptr<SingleInstance> &instance)
{
    // An empty message is the mark of one that grew past maxSize.
    if (message.isEmpty())
        return {false, Failure::inWords(u"Es sind zu viele Dateien auf einmal."_s)};
    if (serverName.isEmpty())
        return {false, runtimeFolderMissing()};
    bool lockFree = false;
    const HandOverConnection connection = connectWithin(serverName, instance, lockFree);
    // The old instance let its lock go while this start tried to connect: this start now holds it
    // and opens its own window.
    if (lockFree)
        return {true, std::nullopt};
    if (!connection.line)
        return {false, Failure::inWords(u"Das laufende Taufwerk nimmt keine Dateien an: "_s +
                                            connection.failure.text,
                                        connection.failure.error)};
    // The whole finished message goes through the one put; the server's answer decides the
    // outcome.
    switch (HandOverClient::exchange(*connection.line, [&message](HandOverClient::Sender &sender) {
        return sender.put(std::string_view(message.constData(), std::size_t(message.size())));
    })) {
    case HandOverClient::Answer::Taken:
        return {};
    case HandOverClient::Answer::WindowClosed:
        // The window had closed and took nothing, so this start waits for its lock and takes over.
        return takeOver(instance);
    case HandOverClient::Answer::None:
        break;
    }
    // No answer in time, or an unrecognised one, reaches here.
    return {false, Failure::inWords(QString::fromUtf8(HandOverTexts::notTaken))};
}

HandOverEnd handOverFiles(const PathBatch &files, const QByteArray &activationToken,
                          std::unique_ptr<SingleInstance> &instance)
{
    HandOverMessage::Writer message(activationToken);
    for (qsizetype i = 0; i < files.size(); ++i)
        message.append(PathBytes::encode(files.at(i)));
    return sendMessage(std::move(message), instance);
}

HandOverEnd handOverFiles(const StartArguments &arguments, const QByteArray &activationToken,
                          std::unique_ptr<SingleInstance> &instance)
{
    HandOverMessage::Writer message(activationToken);
    // Reserves each path's bytes plus the fixed per-path cost of an empty path, so appending a
    // long command line does not reallocate.
    message.reserve(arguments.byteSize() + arguments.count() * HandOverMessage::Writer::costOf(0));
    arguments.forEachPath([&message](QByteArrayView path) { message.append(path); });
    return sendMessage(std::move(message), instance);
}

std::optional<int> exitCodeAfter(const HandOverEnd &end)
{
    // Nothing, so the caller goes on to show its own window with the files.
    if (end.tookOver)
        return std::nullopt;
    // The files really did not arrive: a script or a terminal learns it.
    if (end.failure) {
        tellOnStandardError(end.failure->text);
        return 1;
    }
    return 0;
}

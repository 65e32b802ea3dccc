// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/startup.h"

#include "app/mainwindow.h"
#include "startup/filehandover.h"
#include "startup/handoverclient.h"
#include "startup/handoverserver.h"
#include "startup/qttranslation.h"
#include "startup/terminal.h"

#include <QCoreApplication>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

// Later starts could not hand their files over; this one still works.
FileHandOver *listenForFiles(MainWindow *window)
{
    auto *handOver = new FileHandOver(window, HandOverServer::name());
    if (const std::optional<Failure> &failure = handOver->listenFailure())
        tellOnStandardError(reasonText(Reason::LaterStartsRefused).arg(failure->text));
    return handOver;
}

} // namespace

Startup::Startup(std::unique_ptr<SingleInstance> instance) : m_instance(std::move(instance)) {}

// The program ends once its window has closed, and nothing the window leaves
// behind may keep a later start waiting on it: the hand-over stops and the
// lock goes first, so the next start with files shows a window of its own.
void Startup::letGoWhenClosed(FileHandOver *handOver)
{
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, handOver, [this, handOver] {
        handOver->close();
        m_instance.reset();
    });
}

bool Startup::run(const PathBatch &files, const QByteArray &activationToken)
{
    if (!m_instance)
        m_instance = std::make_unique<SingleInstance>();
    if (m_instance->state() == SingleInstance::State::HeldElsewhere) {
        const HandOverEnd end = handOverFiles(files, activationToken, m_instance);
        // The files really did not arrive: a script or a terminal learns it.
        if (end.failure) {
            tellOnStandardError(end.failure->text);
            m_exitCode = 1;
        }
        if (!end.tookOver)
            return false;
    }
    // Starting is better than refusing on a guess; the user who wonders why
    // two windows came learns it here, in one line.
    if (m_instance->state() == SingleInstance::State::Unavailable)
        tellOnStandardError(reasonText(Reason::InstanceUnknown).arg(m_instance->failure().text));
    if (const std::optional<Failure> missing =
            installQtGermanTranslation(QCoreApplication::instance()))
        tellOnStandardError(missing->text);
    // Shown without waiting; the program runs until its last window closes.
    auto *window = new MainWindow;
    if (m_instance->state() == SingleInstance::State::Taken)
        letGoWhenClosed(listenForFiles(window));
    window->listFiles(files);
    window->show();
    return true;
}

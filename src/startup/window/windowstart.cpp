// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/window/windowstart.h"

#include "app/mainwindow.h"
#include "startup/handoverserver.h"
#include "startup/terminal.h"
#include "startup/window/filehandover.h"
#include "startup/window/qttranslation.h"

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

WindowStart::WindowStart(std::unique_ptr<SingleInstance> instance) : m_instance(std::move(instance))
{
}

// The program ends once its window has closed, and nothing the window leaves
// behind may keep a later start waiting on it: the hand-over stops and the
// lock goes first, so the next start with files shows a window of its own.
void WindowStart::letGoWhenClosed(FileHandOver *handOver)
{
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, handOver, [this, handOver] {
        handOver->close();
        m_instance.reset();
    });
}

void WindowStart::show(const PathBatch &files)
{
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
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/desktopshell.h"
#include "mainwindowfixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

// Opens the path given with the desktop's application and exits with 0 when
// it started, else with 100 plus the shell's code, the reason on standard
// output. With --window, the main window exports its list into the path's
// folder and opens it with "Öffne Datei"; what the window tells the user goes
// to standard output, one message a line. The desktop tests run it in an
// environment of their own, so each sees a desktop that GIO has not read
// before.
namespace {

int openThroughWindow(const QString &path)
{
    TestSupport::MainWindowFixture app;
    app.window()->setExportDirectory(QFileInfo(path).absolutePath());
    if (!app.show())
        return 254;
    app.click(Control::ExportButton);
    app.click(Control::OpenListButton);
    for (const auto &asked : app.prompt().asked)
        std::fputs((asked.text.toUtf8().replace('\n', "\\n") + '\n').constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1StringView("--window"))
        return openThroughWindow(arguments.at(2));
    if (arguments.size() != 2)
        return 255;
    SystemDesktopShell shell(nullptr);
    const std::optional<Failure> failure = shell.open(arguments.at(1));
    if (failure)
        std::fputs(failure->text.toUtf8().constData(), stdout);
    // The reason the user hears, counted from 100; 98 for a failure told
    // to nobody.
    if (!failure)
        return 0;
    return failure->reason ? 100 + int(*failure->reason) : 98;
}

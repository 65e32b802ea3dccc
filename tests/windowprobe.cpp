// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"
#include "startup/startup.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>

// The program as its window library starts it, with a person's hands on
// standard input, one line each: "Maske TEXT" types TEXT into the mask box,
// "Ende" clicks "Ende", and "Liste" answers the paths the window lists on one
// line, separated by tabs. The single-instance tests drive real starts of
// the program through it and read what each window lists.
namespace {

MainWindow *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(widget))
            return window;
    }
    return nullptr;
}

void answer(const QByteArray &line)
{
    MainWindow *window = mainWindow();
    if (!window)
        return;
    if (line.startsWith("Maske ")) {
        QTest::keyClicks(static_cast<QLineEdit *>(window->control(Control::MaskEdit)),
                         QString::fromUtf8(line.sliced(6)));
    } else if (line == "Ende") {
        static_cast<QPushButton *>(window->control(Control::EndButton))->click();
    } else if (line == "Liste") {
        QStringList paths;
        for (qsizetype row = 0; row < window->model()->size(); ++row)
            paths.append(window->model()->path(row));
        std::fputs((paths.join(u'\t').toUtf8() + '\n').constData(), stdout);
        std::fflush(stdout);
    }
}

// A start that hands its files over has a QCoreApplication alone, and no hands.
void listenToStandardInput()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *input = new QFile(QCoreApplication::instance());
    if (!input->open(0, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    auto *notifier = new QSocketNotifier(0, QSocketNotifier::Read, input);
    QObject::connect(notifier, &QSocketNotifier::activated, input, [input, notifier] {
        QByteArray line;
        char byte;
        while (input->read(&byte, 1) == 1 && byte != '\n')
            line += byte;
        if (line.isEmpty() && input->atEnd())
            notifier->setEnabled(false);
        answer(line);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(listenToStandardInput)

int main(int argc, char *argv[])
{
    return startWithQt(argc, argv);
}

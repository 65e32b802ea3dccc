#include "app/mainwindow.h"
#include "app/singleinstance.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Taufwerk"));
    // Held for the program's life. Another Taufwerk is neither raised nor
    // told anything.
    const SingleInstance instance;
    if (instance.state() == SingleInstance::State::HeldElsewhere)
        return 0;
    // Starting is better than refusing on a guess; the user who wonders why
    // two windows came learns it here, in one line.
    if (instance.state() == SingleInstance::State::Unavailable) {
        const QString line = QStringLiteral("Taufwerk: Ob Taufwerk schon läuft, lässt sich nicht "
                                            "prüfen: ") +
                             instance.reason() + u'\n';
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
    // Shown without waiting; the program runs until its last window closes.
    auto *window = new MainWindow;
    window->show();
    return app.exec();
}

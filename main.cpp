#include "app/mainwindow.h"
#include "app/singleinstance.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Taufwerk"));
    SingleInstance instance;
    if (!instance.acquire())
        return 0;
    // Shown without waiting; the program runs until its last window closes.
    auto *window = new MainWindow;
    window->show();
    return app.exec();
}

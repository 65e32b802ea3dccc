#include "app/module1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Taufwerk"));
    Module1 module;
    if (!module.Main())
        return 0;
    return app.exec();
}

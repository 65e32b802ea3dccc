#pragma once

#include <QLocale>
#include <QString>

// The interface is German whatever the user's locale: numbers the user reads
// are written as German writes them ("55.344 von 60.000").
inline QLocale interfaceLocale()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

inline QString countText(qint64 count)
{
    return interfaceLocale().toString(count);
}

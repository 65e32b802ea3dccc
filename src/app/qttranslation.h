#pragma once

#include <QString>

class QCoreApplication;

// The interface is German whatever the user's locale, Qt's own texts too: a
// text box's context menu, the standard buttons of a dialog. Installs Qt's
// German translation in the application; returns why not when it cannot be
// read (it comes with Qt's translations, not with the program).
QString installQtGermanTranslation(QCoreApplication *application);

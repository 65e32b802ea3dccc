/*
 * Loads Qt's German base translation from Qt's own translations folder and installs it in the
 * application, or hands back a failure naming that folder when the file cannot be loaded.
 */
#include "app/qttranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

std::optional<Failure> installQtGermanTranslation(QCoreApplication *application)
{
    // By name, not by the user's locale: an English desktop gets German too.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(application);
    // When loading fails, the translator is deleted at once and nothing is installed.
    if (!translator->load(u"qtbase_de"_s, folder)) {
        delete translator;
        return Failure{0,
                       u"Qts deutsche Texte fehlen (qtbase_de.qm in %1); Qts eigene Texte bleiben "
                       u"englisch."_s.arg(QDir::toNativeSeparators(folder))};
    }
    application->installTranslator(translator);
    return std::nullopt;
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/window/qttranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

std::optional<Failure> installQtGermanTranslation(QCoreApplication *application)
{
    // By name, not by the user's locale: an English desktop gets German too.
    // Qt's own folder holds them where the system ships Qt; a copy for Windows
    // brings them in a folder beside the program.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString beside = QCoreApplication::applicationDirPath() + u"/translations"_s;
    auto *translator = new QTranslator(application);
    if (!translator->load(u"qtbase_de"_s, folder) && !translator->load(u"qtbase_de"_s, beside)) {
        delete translator;
        return Failure::because(Reason::QtTextsMissing, QDir::toNativeSeparators(folder));
    }
    application->installTranslator(translator);
    return std::nullopt;
}

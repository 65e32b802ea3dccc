// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filepicker.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// Qt's own dialog reads its history, the folder it showed last and its layout
// from the user's settings ("QtProject") when it opens, and writes them back
// when it closes. Taufwerk keeps nothing between runs, and uses no settings
// of its own: Qt's are looked for below the program file, where no folder can
// ever be made, so nothing is read and nothing is left behind.
void keepNoSettings()
{
    const QString nowhere = QCoreApplication::applicationFilePath() + u"/keine-Einstellungen"_s;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, nowhere);
}

} // namespace

QList<QUrl> SystemFilePicker::choose(QWidget *window, Entries entries)
{
    keepNoSettings();
    // The dialogs of the desktop choose files or a folder, never both at once.
    QList<QUrl> chosen;
    if (entries == Entries::Files) {
        chosen = QFileDialog::getOpenFileUrls(window, u"Dateien hinzufügen"_s, m_lastFolder);
    } else {
        const QUrl folder =
            QFileDialog::getExistingDirectoryUrl(window, u"Ordner hinzufügen"_s, m_lastFolder);
        if (!folder.isEmpty())
            chosen.append(folder);
    }
    if (!chosen.isEmpty())
        m_lastFolder = chosen.first().adjusted(QUrl::RemoveFilename);
    return chosen;
}

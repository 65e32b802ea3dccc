// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filepicker.h"

#include <QFileDialog>

using namespace Qt::StringLiterals;

QList<QUrl> SystemFilePicker::choose(QWidget *window, Entries entries)
{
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

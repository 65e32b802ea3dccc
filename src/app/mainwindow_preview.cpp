// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "app/filelistmodel.h"
#include "app/previewmarks.h"
#include "rename/previewrun.h"

#include <QDir>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The live preview of the rename mask: each key released in the mask box or
// the extension box gives every row the name the mask now makes of it, and
// nothing else does; the disk is not touched until "Umbenennen". Each key
// checks the names again, changed or not: a name may have been taken since.

void MainWindow::onMaskKeyReleased()
{
    if (m_maskEdit->text().isEmpty())
        m_maskEdit->setText(u"*"_s);
    updatePreview();
}

void MainWindow::updatePreview()
{
    m_model->updateNames(
        PreviewRun(m_maskEdit->text(), m_extensionEdit->text(), QDir::separator()));
    m_marks->check();
}

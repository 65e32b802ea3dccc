#include "app/mainwindow.h"

#include "app/filelistmodel.h"
#include "app/previewmarks.h"
#include "rename/previewrun.h"

#include <QDir>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The live preview of the rename mask: each key released in the mask box or
// the extension box renames every row anew, and nothing else does.

void MainWindow::onMaskKeyReleased()
{
    if (m_maskEdit->text().isEmpty())
        m_maskEdit->setText(u"*"_s);
    updatePreview();
}

void MainWindow::updatePreview()
{
    if (m_model->showPreview(
            PreviewRun(m_maskEdit->text(), m_extensionEdit->text(), QDir::separator())))
        m_marks->check();
}

#include "app/form1.h"

#include "app/filelistmodel.h"
#include "app/previewmarks.h"
#include "rename/previewrun.h"

#include <QDir>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The live preview of the rename mask: each key released in the mask box or
// the extension box renames every row anew, and nothing else does.

void Form1::Text_preview_KeyUp()
{
    if (Text_preview->text().isEmpty())
        Text_preview->setText(u"*"_s);
    Preview_Update();
}

void Form1::Text_Type_KeyUp()
{
    Preview_Update();
}

void Form1::Preview_Update()
{
    if (m_model->showPreview(
            PreviewRun(Text_preview->text(), Text_Type->text(), QDir::separator())))
        m_marks->check();
}

#include "app/form1.h"

#include "app/filelistmodel.h"
#include "app/messagebox.h"
#include "app/previewmarks.h"
#include "rename/batchprogress.h"
#include "rename/batchrename.h"

#include <QDir>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Every row in list order, each against the disk as the rows before left it.
BatchRename renameRows(FileListModel &model, QWidget *window)
{
    BatchRename batch(QDir::separator());
    const qsizetype count = model.size();
    BatchProgress progress(window, count);
    QString newName; // one string for all rows of a long batch
    for (qsizetype i = 0; i < count; ++i) {
        newName.resize(0);
        model.appendNewName(i, newName);
        batch.renameRow(model.path(i), newName);
        progress.setDone(i + 1);
    }
    return batch;
}

} // namespace

// Gives every listed entry the name beside it, inside its own directory, then
// empties both lists and the mask box whatever happened; Text_Type keeps its
// text. The rows that failed are reported together at the end.
void Form1::Cmd_Umbenennen_Click()
{
    m_marks->cancel(); // the rename never waits for it, nor shares the disk with it
    const BatchRename batch = renameRows(*m_model, this);
    m_model->clear();
    Text_preview->clear();
    if (batch.failureCount() > 0)
        m_messageBox->ask(batch.failureReport(), MessageBox::Error, u"Fehler"_s);
}

#include "app/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

int QtMessageBox::ask(const QString &prompt, int style, const QString &title)
{
    QString text = prompt;
    text.replace(QChar(13), QChar(u'\n'));
    QMessageBox box(m_owner);
    box.setWindowTitle(title);
    // Names of files and folders stand in prompts; none of them is markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (style) {
    case Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // The program speaks German whatever Qt's own translations say.
        box.button(QMessageBox::Yes)->setText(u"Ja"_s);
        box.button(QMessageBox::No)->setText(u"Nein"_s);
        return box.exec() == QMessageBox::Yes ? Yes : No;
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Ok;
}

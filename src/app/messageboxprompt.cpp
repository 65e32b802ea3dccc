#include "app/messageboxprompt.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

bool MessageBoxPrompt::confirm(const QString &question)
{
    QMessageBox box(QMessageBox::Question, u"Frage"_s, question, QMessageBox::Yes | QMessageBox::No,
                    m_owner);
    box.setDefaultButton(QMessageBox::Yes);
    // The program speaks German whatever Qt's own translations say.
    box.button(QMessageBox::Yes)->setText(u"Ja"_s);
    box.button(QMessageBox::No)->setText(u"Nein"_s);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxPrompt::tell(MessageKind kind, const QString &text)
{
    const bool notice = kind == MessageKind::Information;
    QMessageBox box(notice ? QMessageBox::Information : QMessageBox::Critical,
                    notice ? u"Info"_s : u"Fehler"_s, text, QMessageBox::Ok, m_owner);
    box.exec();
}

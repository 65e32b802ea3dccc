// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/messageboxprompt.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

void setUp(QMessageBox &box, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    box.setIcon(icon);
    box.setWindowTitle(title);
    // Names of files and folders stand in prompts; none of them is markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

} // namespace

bool MessageBoxPrompt::confirm(const QString &question)
{
    QMessageBox box(m_owner);
    setUp(box, QMessageBox::Question, u"Frage"_s, question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // The program speaks German whatever Qt's own translations say.
    box.button(QMessageBox::Yes)->setText(u"Ja"_s);
    box.button(QMessageBox::No)->setText(u"Nein"_s);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxPrompt::tell(Notice notice, const QString &text)
{
    QMessageBox box(m_owner);
    if (notice == Notice::Information)
        setUp(box, QMessageBox::Information, u"Info"_s, text);
    else
        setUp(box, QMessageBox::Critical, u"Fehler"_s, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

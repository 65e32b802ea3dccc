// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/messageboxprompt.h"
#include "testsupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The real boxes, answered by a click as a person would.
class TestMessageBoxPrompt : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();

private:
    // What the timer callback reads off the box while it is still open; the test compares it only
    // after confirm or tell has returned, when the box is already gone.
    struct Seen {
        QString title;
        QString text;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
    };
};

void TestMessageBoxPrompt::answers_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");

    // The click column names a button by its text with '&' removed. The yes column is checked only
    // for the Question kind, where confirm returns it.
    QTest::newRow("question yes") << MessageKind::Question << u"Ja"_s << true << u"Frage"_s
                                  << QStringList{u"Ja"_s, u"Nein"_s} << int(QMessageBox::Question);
    QTest::newRow("question no") << MessageKind::Question << u"Nein"_s << false << u"Frage"_s
                                 << QStringList{u"Ja"_s, u"Nein"_s} << int(QMessageBox::Question);
    QTest::newRow("error") << MessageKind::Error << u"OK"_s << false << u"Fehler"_s
                           << QStringList{u"OK"_s} << int(QMessageBox::Critical);
    QTest::newRow("information") << MessageKind::Information << u"OK"_s << false << u"Info"_s
                                 << QStringList{u"OK"_s} << int(QMessageBox::Information);
}

void TestMessageBoxPrompt::answers()
{
    QFETCH(MessageKind, kind);
    QFETCH(QString, click);
    QFETCH(bool, yes);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);

    Seen seen;
    // confirm and tell block until the box closes, so this zero-delay timer fires inside the box's
    // own event loop and finds the box as the active modal widget. The click is posted with
    // another zero-delay timer, so every button is read before the box closes.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        for (QAbstractButton *button : box->buttons()) {
            // A button's text may carry '&' for its shortcut: "&Ja" is compared as "Ja".
            seen.buttons.append(button->text().remove(u'&'));
            if (seen.buttons.last() == click)
                QTimer::singleShot(0, button, &QAbstractButton::click);
        }
    });
    QWidget owner;
    MessageBoxPrompt prompt(&owner);
    // A two-line text shows that the text reaches the box unchanged, line break included.
    const QString text = u"erste Zeile\nzweite Zeile"_s;
    if (kind == MessageKind::Question)
        QCOMPARE(prompt.confirm(text), yes);
    else
        prompt.tell(kind == MessageKind::Error ? Notice::Error : Notice::Information, text);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    // The order of the buttons in a box depends on the style's dialog layout, so only which
    // buttons there are is compared.
    seen.buttons.sort();
    buttons.sort();
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.format, Qt::PlainText); // a prompt never turns into markup
}

QTEST_MAIN(TestMessageBoxPrompt)
#include "tst_messageboxprompt.moc"

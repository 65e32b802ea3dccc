/*
 * Shows each kind of prompt through QtMessageBox::ask and answers it as a user would. A zero-delay
 * timer is set before ask shows its modal box. When it fires, it finds the active modal
 * QMessageBox, records its text, button labels, icon and text format into Seen, and queues a click
 * on the button whose label matches. The test then checks the value ask returns, that a carriage
 * return in the prompt shows as a line break, the button labels, the icon each style maps to, and
 * that the text stays plain.
 */
#include "app/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The real box, answered by a click as a person would.
class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();

private:
    // Filled by the timer callback while the box is up, and compared after ask returns.
    struct Seen {
        QString text;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
    };
};

void TestMessageBox::answers_data()
{
    // Enum values travel as int and are cast back to int for each comparison.
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");

    QTest::newRow("question yes") << int(MessageBox::Question) << u"Ja"_s << int(MessageBox::Yes)
                                  << QStringList{u"Ja"_s, u"Nein"_s} << int(QMessageBox::Question);
    QTest::newRow("question no") << int(MessageBox::Question) << u"Nein"_s << int(MessageBox::No)
                                 << QStringList{u"Ja"_s, u"Nein"_s} << int(QMessageBox::Question);
    QTest::newRow("error") << int(MessageBox::Error) << u"OK"_s << int(MessageBox::Ok)
                           << QStringList{u"OK"_s} << int(QMessageBox::Critical);
    QTest::newRow("information") << int(MessageBox::Information) << u"OK"_s << int(MessageBox::Ok)
                                 << QStringList{u"OK"_s} << int(QMessageBox::Information);
}

void TestMessageBox::answers()
{
    QFETCH(int, style);
    QFETCH(QString, click);
    QFETCH(int, answer);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);

    Seen seen;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        for (QAbstractButton *button : box->buttons()) {
            // An & marks a mnemonic in a button label, so it is removed before comparing with Ja
            // or Nein.
            seen.buttons.append(button->text().remove(u'&'));
            if (seen.buttons.last() == click)
                QTimer::singleShot(0, button, &QAbstractButton::click);
        }
    });
    QWidget owner;
    QtMessageBox messageBox(&owner);
    const int result = messageBox.ask(u"erste Zeile"_s + QChar(13) + u"zweite Zeile"_s, style,
                                      u"Titel"_s);
    QCOMPARE(result, answer);
    QCOMPARE(seen.text, u"erste Zeile\nzweite Zeile"_s);
    // Both lists are sorted, so only the set of labels counts, not their order in the box.
    seen.buttons.sort();
    buttons.sort();
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.format, Qt::PlainText); // a prompt never turns into markup
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"

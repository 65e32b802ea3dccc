// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/batchprogress.h"
#include "mainwindowfixture.h"
#include "startup/window/qttranslation.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>

using namespace Qt::StringLiterals;

// The interface speaks German on any desktop: this test runs under an English
// (C) locale, as CMake starts it.
class TestGermanInterface : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void textBoxMenu_data();
    void textBoxMenu();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void countsReadAsGerman();

private:
    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
};

void TestGermanInterface::initTestCase()
{
    // The optional is empty when the translation is in place; otherwise its text fails the whole
    // run before any window is built.
    if (const std::optional<Failure> missing =
            installQtGermanTranslation(QCoreApplication::instance()))
        QFAIL(qPrintable(missing->text));
}

void TestGermanInterface::init()
{
    // Each test gets a fresh window, built after the translation is installed so its widgets take
    // German texts, and cleanup drops it so no window outlives a test.
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(m_app->show());
}

void TestGermanInterface::cleanup()
{
    m_app.reset();
}

void TestGermanInterface::textBoxMenu_data()
{
    QTest::addColumn<Control>("box");
    // Rows are named after each box's design object name, so a failure says which box.
    for (const Control box : {Control::MaskEdit, Control::ExtensionEdit})
        QTest::addRow("%s", qPrintable(design(box).objectName.toString())) << box;
}

// The menu a right click opens, as the box builds it.
void TestGermanInterface::textBoxMenu()
{
    QFETCH(Control, box);
    QWidget *edit = m_app->control(box);
    // The click goes to the box's centre, in local and global coordinates, so the box builds its
    // own menu without a real mouse.
    QContextMenuEvent click(QContextMenuEvent::Mouse, edit->rect().center(),
                            edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList entries;
    // Separators carry no text, and only the part before a tab is kept, so shortcut text after a
    // tab is never compared.
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            entries.append(action->text().section(u'\t', 0, 0));
    }
    // Closed before the comparison, so a failing row leaves no popup open for the next one.
    menu->close();
    QCOMPARE(entries,
             (QStringList{u"&Rückgängig"_s, u"Wieder&herstellen"_s, u"&Ausschneiden"_s,
                          u"&Kopieren"_s, u"Einf&ügen"_s, u"Löschen"_s, u"Alles auswählen"_s}));
}

void TestGermanInterface::messageBoxButtons_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Yes") << QMessageBox::Yes << u"&Ja"_s;
    QTest::newRow("No") << QMessageBox::No << u"&Nein"_s;
    QTest::newRow("Cancel") << QMessageBox::Cancel << u"Abbrechen"_s;
    QTest::newRow("Close") << QMessageBox::Close << u"Schließen"_s;
}

void TestGermanInterface::messageBoxButtons()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(QString, text);
    // The box holds only the one standard button, so its text comes straight from the translation.
    QMessageBox box(QMessageBox::Question, u"Frage"_s, u"?"_s, button, m_app->window());
    QCOMPARE(box.button(button)->text(), text);
}

// The progress of a long batch, as its dialog shows it.
void TestGermanInterface::countsReadAsGerman()
{
    // The expected text reads 55344 of 60000 with German thousands points, taken from the progress
    // bar of the first dialog the window holds.
    BatchProgress progress(m_app->window(), 60000, 0);
    progress.setDone(55344);
    const auto *dialog = m_app->window()->findChild<QDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QProgressBar *>()->text(), u"55.344 von 60.000"_s);
}

QTEST_MAIN(TestGermanInterface)
#include "tst_germaninterface.moc"

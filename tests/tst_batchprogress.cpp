// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/batchprogress.h"
#include "mainwindowfixture.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestBatchProgress : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shortBatchShowsNothing();
    void longBatchShowsModalDialog();
    void windowTakesNoInputMeanwhile();

private:
    QDialog *dialog() const { return m_window->findChild<QDialog *>(); }

    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
    MainWindow *m_window = nullptr;
};

void TestBatchProgress::init()
{
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    m_window = m_app->window();
    QVERIFY(m_app->show());
}

void TestBatchProgress::cleanup()
{
    m_app.reset();
}

void TestBatchProgress::shortBatchShowsNothing()
{
    BatchProgress progress(m_window, 1000, 3600 * 1000);
    for (qsizetype done = 1; done <= 1000; ++done)
        progress.setDone(done);
    QVERIFY(!dialog());
}

void TestBatchProgress::longBatchShowsModalDialog()
{
    {
        BatchProgress progress(m_window, 100, 0);
        progress.setDone(16);
        QDialog *shown = dialog();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->windowModality(), Qt::WindowModal);
        QCOMPARE(shown->windowTitle(), u"Umbenennen"_s);
        QCOMPARE(shown->findChild<QLabel *>()->text(),
                 u"Die Einträge werden umbenannt. Bitte warten …"_s);
        QCOMPARE(shown->findChild<QProgressBar *>()->text(), u"16 von 100"_s);
        QVERIFY(shown->findChildren<QPushButton *>().isEmpty()); // nothing to cancel
    }
    QVERIFY(!dialog());
}

// While the dialog is up, a drop onto the list is refused and queued input
// waits: nothing reaches the window's handlers before the batch ends.
void TestBatchProgress::windowTakesNoInputMeanwhile()
{
    QListView *list = m_app->fileList();
    {
        BatchProgress progress(m_window, 100, 0);
        progress.setDone(16);
        QVERIFY(!TestSupport::dropPaths(list, {u"/f/a.txt"_s}));
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            dialog()->windowHandle(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QTest::qSleep(150); // past the next repaint, without handling any event
        progress.setDone(32);
        QVERIFY(dialog()->isVisible());
    }
    QCOMPARE(m_app->model()->rowCount(), 0);
    QVERIFY(TestSupport::dropPaths(list, {u"/f/a.txt"_s}));
}

QTEST_MAIN(TestBatchProgress)
#include "tst_batchprogress.moc"

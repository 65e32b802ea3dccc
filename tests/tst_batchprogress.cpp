// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/batchprogress.h"
#include "filetree.h"
#include "mainwindowfixture.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
    void cancelStopsAfterTheRowUnderWay_data();
    void cancelStopsAfterTheRowUnderWay();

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
        const QList<QPushButton *> buttons = shown->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), u"Abbrechen"_s);
        QVERIFY(!progress.isCancelled());
    }
    QVERIFY(!dialog());
}

// While the dialog is up, a drop onto the list is refused and keys meant for
// the window do not reach it: nothing reaches the window's handlers before
// the batch ends.
void TestBatchProgress::windowTakesNoInputMeanwhile()
{
    QListView *list = m_app->fileList();
    QVERIFY(TestSupport::dropPaths(list, {u"/f/a.txt"_s}));
    list->setCurrentIndex(m_app->model()->index(0, 0));
    {
        BatchProgress progress(m_window, 100, 0);
        progress.setDone(16);
        QVERIFY(!TestSupport::dropPaths(list, {u"/f/b.txt"_s}));
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            m_window->windowHandle(), QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QTest::qSleep(150); // past the next repaint, without handling any event
        progress.setDone(32);
        QVERIFY(dialog()->isVisible());
        QVERIFY(!progress.isCancelled());
    }
    QCOMPARE(m_app->listedPaths(), QStringList{QDir::toNativeSeparators(u"/f/a.txt"_s)});
    QVERIFY(TestSupport::dropPaths(list, {u"/f/b.txt"_s}));
}

void TestBatchProgress::cancelStopsAfterTheRowUnderWay_data()
{
    QTest::addColumn<bool>("byEscape");

    QTest::newRow("Abbrechen") << false;
    QTest::newRow("Escape") << true;
}

// The batch stops after the row under way when the dialog shows (the 16th):
// the rows renamed leave the list, the one that failed stays marked, the rows
// not tried stay unmarked (their marks were foretold for a disk the batch has
// changed since) and keep the names they show. A file handed over
// meanwhile waits for the end of the batch.
void TestBatchProgress::cancelStopsAfterTheRowUnderWay()
{
    QFETCH(bool, byEscape);

    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names.append(u"f%1.txt"_s.arg(i, 2, 10, QChar(u'0')));
    // Row 1 will fail, and so would row 20, which is not tried.
    QVERIFY(FileTree::make(dir.path(),
                           names + QStringList{u"x_f01.txt"_s, u"x_f20.txt"_s, u"spät.txt"_s}));
    QVERIFY(m_app->dropIn(dir.path(), names));
    QTest::keyClicks(m_app->maskEdit(), u"x_*"_s);
    QVERIFY(m_app->waitForMarks());
    QCOMPARE(m_app->model()->nextFailingRow(1), 20);
    m_window->setProgressShownAfter(0);

    qsizetype rowsMeanwhile = -1;
    QTimer stop;
    connect(&stop, &QTimer::timeout, this, [&] {
        QDialog *shown = dialog();
        if (!shown || !shown->isVisible())
            return;
        stop.stop();
        m_window->listFiles(PathBatch({QDir::toNativeSeparators(dir.filePath(u"spät.txt"_s))}));
        rowsMeanwhile = m_app->model()->size();
        if (byEscape)
            QTest::keyClick(shown, Qt::Key_Escape);
        else
            QTest::mouseClick(shown->findChild<QPushButton *>(), Qt::LeftButton);
    });
    stop.start(0);
    m_app->click(Control::RenameButton);

    QCOMPARE(rowsMeanwhile, 40);
    QStringList left = {u"f01.txt"_s};
    left += names.mid(16);
    left.append(u"spät.txt"_s); // listed after the batch
    QStringList listed;
    for (const QString &path : m_app->listedPaths())
        listed.append(QFileInfo(path).fileName());
    QCOMPARE(listed, left);
    QCOMPARE(m_app->model()->nextFailingRow(-1), 0);
    QCOMPARE(m_app->model()->nextFailingRow(0), 0); // the only mark
    QCOMPARE(m_app->previewRows().at(1), u"x_f16.txt"_s);
    QCOMPARE(m_app->previewRows().last(), u"spät.txt"_s);
    QVERIFY(QFile::exists(dir.filePath(u"x_f15.txt"_s)));
    QVERIFY(QFile::exists(dir.filePath(u"f16.txt"_s)));
    QVERIFY(!QFile::exists(dir.filePath(u"x_f16.txt"_s)));
    QCOMPARE(m_app->prompt().asked.size(), 1);
    QVERIFY(m_app->prompt().asked.first().text.startsWith(
        u"1 von 16 Einträgen konnte nicht umbenannt werden:"_s));
}

QTEST_MAIN(TestBatchProgress)
#include "tst_batchprogress.moc"

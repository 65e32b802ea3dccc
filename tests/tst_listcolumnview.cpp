// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindowfixture.h"

#include <QAccessible>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>

using namespace Qt::StringLiterals;

// The two lists of the real window repaint changed names without laying
// every row out again: what they show must be what a full layout shows.
class TestListColumnView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyReleaseRepaintsWhatALayoutWould_data();
    void keyReleaseRepaintsWhatALayoutWould();
    void scrollRangeFollowsTheMeasuredRow();
    void narrowerListGetsTheScrollRangeItNeeds();
    void selectionAndScrollingStayInStep();
    void screenReadersHearOfChangedRows();

private:
    void fill(int count, const QString &pattern = u"/f/Bild %1.jpg"_s);
    void type(const QString &mask);
    // The list as the window has it on screen, not as drawn afresh.
    QImage onScreen(const QListView *view) const;

    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
};

void TestListColumnView::init()
{
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(m_app->show());
}

void TestListColumnView::cleanup()
{
    m_app.reset();
}

void TestListColumnView::fill(int count, const QString &pattern)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(pattern.arg(i, 3, 10, QChar(u'0')));
    QVERIFY(m_app->drop(paths));
    QTRY_VERIFY(m_app->previewList()->verticalScrollBar()->maximum() > 0 || count < 10);
}

// Also until the key's check has marked the rows (here all of them: the
// files are not there), so that a picture is taken of the list at rest.
void TestListColumnView::type(const QString &mask)
{
    m_app->maskEdit()->clear();
    QTest::keyClicks(m_app->maskEdit(), mask);
    QVERIFY(m_app->waitForMarks());
    QCoreApplication::processEvents();
}

QImage TestListColumnView::onScreen(const QListView *view) const
{
    const MainWindow *window = m_app->window();
    const QPoint at = view->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), view->width(), view->height())
        .toImage();
}

void TestListColumnView::keyReleaseRepaintsWhatALayoutWould_data()
{
    QTest::addColumn<QString>("mask");
    QTest::newRow("names as long as before") << u"X/a#3/e"_s;
    QTest::newRow("longer names") << u"Urlaub am Meer, Tag /a#2/e: *"_s;
    QTest::newRow("shorter names") << u"?"_s;
}

void TestListColumnView::keyReleaseRepaintsWhatALayoutWould()
{
    QFETCH(QString, mask);
    fill(30);
    QListView *preview = m_app->previewList();
    const QImage before = onScreen(preview);
    type(mask);
    const QImage repainted = onScreen(preview);
    QVERIFY(repainted != before);
    preview->doItemsLayout();
    QCoreApplication::processEvents();
    QCOMPARE(repainted, onScreen(preview));
}

// Every row is as large as the last one; when that one outgrows the list, or
// shrinks back, the horizontal scroll range follows.
void TestListColumnView::scrollRangeFollowsTheMeasuredRow()
{
    fill(30);
    QListView *preview = m_app->previewList();
    QCOMPARE(preview->horizontalScrollBar()->maximum(), 0);
    type(u"*"_s + QString(120, u'w'));
    QTRY_VERIFY(preview->horizontalScrollBar()->maximum() > 0);
    type(u"*"_s);
    QTRY_COMPARE(preview->horizontalScrollBar()->maximum(), 0);
    // The file list itself is not touched by the preview.
    QCOMPARE(m_app->fileList()->horizontalScrollBar()->maximum(), 0);
}

// A name that grew within the width of the list needs no layout; once the
// list is narrower than the name, it does.
void TestListColumnView::narrowerListGetsTheScrollRangeItNeeds()
{
    fill(30);
    QListView *preview = m_app->previewList();
    type(u"*"_s + QString(30, u'w'));
    QCOMPARE(preview->horizontalScrollBar()->maximum(), 0);
    const int needed = preview->sizeHintForIndex(preview->model()->index(29, 1)).width();
    preview->resize(needed / 2, preview->height());
    QTRY_VERIFY(preview->horizontalScrollBar()->maximum() > 0);
}

void TestListColumnView::selectionAndScrollingStayInStep()
{
    fill(200);
    QListView *names = m_app->fileList();
    QListView *preview = m_app->previewList();
    names->setFocus();
    names->setCurrentIndex(names->model()->index(120, 0));
    names->verticalScrollBar()->setValue(100);
    type(u"Bild_/a#4/e"_s);
    QCOMPARE(preview->currentIndex().row(), 120);
    QCOMPARE(preview->verticalScrollBar()->value(), 100);
    QCOMPARE(preview->indexAt(QPoint(2, 2)).row(), names->indexAt(QPoint(2, 2)).row());
    QCOMPARE(preview->indexAt(QPoint(2, 2)).data().toString(), u"Bild_0100.jpg"_s);

    preview->verticalScrollBar()->setValue(150);
    QCOMPARE(names->verticalScrollBar()->value(), 150);
    QCOMPARE(names->indexAt(QPoint(2, 2)).row(), 150);
    QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(preview->currentIndex().row(), 121);
}

namespace {

struct Change {
    QObject *object;
    QAccessibleTableModelChangeEvent::ModelChangeType type;
    QRect cells; // columns across, rows down
};
QList<Change> changes;

void recordChange(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::TableModelChanged)
        return;
    const auto *change = static_cast<QAccessibleTableModelChangeEvent *>(event);
    changes.append({change->object(), change->modelChangeType(),
                    QRect(QPoint(change->firstColumn(), change->firstRow()),
                          QPoint(change->lastColumn(), change->lastRow()))});
}

} // namespace

// A screen reader hears which rows of the preview changed, in the one column
// that list exposes; the file list, whose column did not change, is quiet.
// The key's check then brings its marks: the same rows again.
void TestListColumnView::screenReadersHearOfChangedRows()
{
    fill(30);
    changes.clear();
    // As when a screen reader connects to the platform's accessibility bridge.
    QPlatformAccessibility *bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(bridge);
    const auto previous = QAccessible::installUpdateHandler(recordChange);
    bridge->setActive(true);
    type(u"x"_s);
    bridge->setActive(false);
    QAccessible::installUpdateHandler(previous);

    QCOMPARE(changes.size(), 2);
    for (const Change &change : std::as_const(changes)) {
        QCOMPARE(change.object, m_app->previewList());
        QCOMPARE(change.type, QAccessibleTableModelChangeEvent::DataChanged);
        QCOMPARE(change.cells, QRect(QPoint(0, 0), QPoint(0, 29)));
    }
}

QTEST_MAIN(TestListColumnView)
#include "tst_listcolumnview.moc"

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindowfixture.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The layout on the real window: widgets hold whole pixels of 15 twips, and
// the window's outer size includes whatever frame the platform reports.
class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstShowLaysOut();
    void listsShareExtraHeight();
    void rightEdgeFollowsWidth();
    void heldAtMinimumSize();
    void geometryAtSize_data();
    void geometryAtSize();
    void minimisedWindowIsLeftAlone();

private:
    // The control's rectangle as its widget reports it, in whole pixels; since the file list's
    // left is 0, x 0 is the window's left edge here.
    QRect geometry(Control control) const { return m_app->control(control)->geometry(); }
    // The platform's frame as outer size minus client size; it is zero on an axis where the
    // platform reports no frame.
    QSize frame() const { return m_window->frameGeometry().size() - m_window->size(); }
    void resizeOuter(QSize outer);
    void verifyRightEdges();

    // A new fixture is made in each init and dropped in cleanup, so the sizes set by one test
    // never reach the next.
    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
    // Borrowed from m_app and set again in each init; it is only used while m_app lives.
    MainWindow *m_window = nullptr;
};

void TestWindowLayout::init()
{
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    m_window = m_app->window();
    QVERIFY(m_app->show());
}

void TestWindowLayout::cleanup()
{
    m_app.reset();
}

void TestWindowLayout::resizeOuter(QSize outer)
{
    // Only the client area can be resized, so the frame is subtracted first; the outer size is
    // then waited for, as the window system may apply the resize later.
    m_window->resize(outer - frame());
    QTRY_COMPARE(m_window->frameGeometry().size(), outer);
}

// Everything at the right edge ends where the lists end; the spanning controls
// are as wide as the lists.
void TestWindowLayout::verifyRightEdges()
{
    const QRect list = geometry(Control::FileList);
    QCOMPARE(list.left(), 0);
    // The lists end 140 twips short of the outer width, rounded to whole pixels: at 468 pixels
    // outer, (7020 - 140) / 15 = 458.67, so 459; at 600, 8860 / 15 = 590.67, so 591.
    QCOMPARE(list.width(), qRound((m_window->frameGeometry().width() * 15 - 140) / 15.0));
    QCOMPARE(geometry(Control::ExtensionEdit).right(), list.right());
    QCOMPARE(geometry(Control::OpenListButton).right(), list.right());
    for (Control spanning : {Control::PreviewList, Control::HelpPanel, Control::RenameButton,
                             Control::ClearButton, Control::AboutButton, Control::EndButton})
        QCOMPARE(geometry(spanning).width(), list.width());
    // With left at 0 the separator's right edge is list.width(), one past the lists' right edge of
    // list.width() - 1; so it is one pixel wider, 460 beside lists 459 wide.
    QCOMPARE(geometry(Control::Separator).right(), list.width());
    QVERIFY(geometry(Control::MaskEdit).right() < geometry(Control::Dot).left());
    QVERIFY(geometry(Control::ExportButton).right() < geometry(Control::OpenListButton).left());
}

void TestWindowLayout::firstShowLaysOut()
{
    QCOMPARE(geometry(Control::FileList).height(), geometry(Control::PreviewList).height());
    // 82 pixels would be the design's 1230 twips; the first show must already have laid the lists
    // out for the real window.
    QVERIFY(geometry(Control::FileList).height() != qRound(1230 / 15.0)); // no longer the design
    verifyRightEdges();
}

void TestWindowLayout::listsShareExtraHeight()
{
    resizeOuter(QSize(600, 600));
    const QRect names = geometry(Control::FileList);
    const QRect preview = geometry(Control::PreviewList);
    const QRect ende = geometry(Control::EndButton);
    const QRect panel = geometry(Control::HelpPanel);

    resizeOuter(QSize(600, 700));
    // 100 more pixels of height are split evenly between the two lists, so the preview list moves
    // down by the file list's 50 and everything below it by the full 100.
    QCOMPARE(geometry(Control::FileList).height(), names.height() + 50);
    QCOMPARE(geometry(Control::PreviewList).height(), preview.height() + 50);
    QCOMPARE(geometry(Control::PreviewList).top(), preview.top() + 50);
    QCOMPARE(geometry(Control::ExtensionEdit).top(), geometry(Control::MaskEdit).top());
    QCOMPARE(geometry(Control::HelpPanel), panel.translated(0, 100));
    QCOMPARE(geometry(Control::EndButton), ende.translated(0, 100));
}

void TestWindowLayout::rightEdgeFollowsWidth()
{
    resizeOuter(QSize(600, 600));
    const QRect dot = geometry(Control::Dot);
    const QRect help = geometry(Control::HelpLine2);
    resizeOuter(QSize(777, 600));
    verifyRightEdges();
    // The dot's right edge meets the extension box's left edge, 401 + 17 = 418, so 177 pixels more
    // width moves it by the same 177.
    QCOMPARE(geometry(Control::Dot), dot.translated(177, 0));
    QCOMPARE(geometry(Control::HelpLine2), help); // the help lines keep their width
}

// The window system is told the minimum as well: 7010 x 7455 twips outside,
// in whole pixels no smaller than that.
void TestWindowLayout::heldAtMinimumSize()
{
    // 7010 / 15 = 467.33 rounds up to 468 so as not to fall under the minimum; 7455 / 15 = 497
    // exactly.
    QCOMPARE(m_window->minimumSize() + frame(), QSize(468, 497));
    resizeOuter(QSize(600, 600));
    // A request far under the minimum is held at the minimum, so the outer size settles at 468 x
    // 497, not 100 x 100.
    m_window->resize(100, 100);
    QTRY_COMPARE(m_window->frameGeometry().size(), QSize(468, 497));
    QCOMPARE(geometry(Control::FileList).height(), 99); // 2955 / 2 twips
    QCOMPARE(geometry(Control::EndButton).top(), 446);
    verifyRightEdges();
}

// Every control in whole pixels, as the layout rules give it when each value
// is rounded to whole pixels and read back: at the minimum size (468 x 497
// pixels outside is 7020 x 7455 twips) and at 600 x 700 pixels (9000 x 10500
// twips: each list 3000 twips high). The line runs along the middle row of a
// frame three pixels high, both end points drawn.
void TestWindowLayout::geometryAtSize_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<Control>("control");
    QTest::addColumn<QRect>("pixels");
    // rowsFor binds an outer size and returns a row adder, so each row is named by size and
    // control and carries that size along.
    const auto rowsFor = [](QSize outer) {
        return [=](const char *name, Control control, QRect pixels) {
            QTest::addRow("%d x %d: %s", outer.width(), outer.height(), name)
                << outer << control << pixels;
        };
    };
    const auto minimum = rowsFor(QSize(468, 497));
    // At 468 outer each list is 459 wide; the mask box ends at 398, short of the dot at 401, and
    // the extension box fills from 418 to the lists' right edge.
    minimum("List_Name", Control::FileList, QRect(0, 0, 459, 99));
    minimum("Text_preview", Control::MaskEdit, QRect(0, 103, 398, 19));
    minimum("Label_dot", Control::Dot, QRect(401, 98, 17, 25));
    minimum("Text_Type", Control::ExtensionEdit, QRect(418, 103, 41, 19));
    minimum("List_Preview", Control::PreviewList, QRect(0, 126, 459, 99));
    minimum("Label1", Control::HelpPanel, QRect(0, 228, 459, 97));
    minimum("Label2", Control::HelpLine1, QRect(8, 236, 441, 17));
    minimum("Label6", Control::HelpLine5, QRect(8, 300, 441, 17));
    minimum("Cmd_Umbenennen", Control::RenameButton, QRect(0, 328, 459, 25));
    minimum("Cmd_ListeExp", Control::ExportButton, QRect(0, 353, 383, 25));
    minimum("Cmd_Datei", Control::OpenListButton, QRect(386, 353, 73, 25));
    minimum("Cmd_Reset", Control::ClearButton, QRect(0, 381, 459, 25));
    // Three pixels high around the drawn line, and 460 wide so that its right edge lands at x 459,
    // one past the lists' right edge.
    minimum("Line2", Control::Separator, QRect(0, 412, 460, 3));
    minimum("Cmd_Info", Control::AboutButton, QRect(0, 420, 459, 25));
    minimum("Cmd_Ende", Control::EndButton, QRect(0, 446, 459, 25));

    const auto larger = rowsFor(QSize(600, 700));
    // At 700 outer each list is 3000 twips, 200 pixels; at 600 wide, round(8860 / 15) gives 591.
    larger("List_Name", Control::FileList, QRect(0, 0, 591, 200));
    larger("Text_preview", Control::MaskEdit, QRect(0, 204, 530, 19));
    larger("Label_dot", Control::Dot, QRect(533, 199, 17, 25));
    larger("Text_Type", Control::ExtensionEdit, QRect(550, 204, 41, 19));
    larger("List_Preview", Control::PreviewList, QRect(0, 227, 591, 200));
    larger("Label1", Control::HelpPanel, QRect(0, 430, 591, 97));
    larger("Label2", Control::HelpLine1, QRect(8, 438, 441, 17));
    // The help lines stay 441 wide and 16 pixels apart at either size; only the panel around them
    // widens.
    larger("Label3", Control::HelpLine2, QRect(8, 454, 441, 17));
    larger("Label4", Control::HelpLine3, QRect(8, 470, 441, 17));
    larger("Label5", Control::HelpLine4, QRect(8, 486, 441, 17));
    larger("Label6", Control::HelpLine5, QRect(8, 502, 441, 17));
    larger("Cmd_Umbenennen", Control::RenameButton, QRect(0, 530, 591, 25));
    larger("Cmd_ListeExp", Control::ExportButton, QRect(0, 555, 515, 25));
    larger("Cmd_Datei", Control::OpenListButton, QRect(518, 555, 73, 25));
    larger("Cmd_Reset", Control::ClearButton, QRect(0, 583, 591, 25));
    larger("Line2", Control::Separator, QRect(0, 614, 592, 3));
    larger("Cmd_Info", Control::AboutButton, QRect(0, 622, 591, 25));
    larger("Cmd_Ende", Control::EndButton, QRect(0, 648, 591, 25));
}

void TestWindowLayout::geometryAtSize()
{
    QFETCH(QSize, outer);
    QFETCH(Control, control);
    QFETCH(QRect, pixels);
    resizeOuter(outer);
    // Exact comparison: a rounding step that differs anywhere in the layout shows up as a
    // one-pixel mismatch.
    QCOMPARE(geometry(control), pixels);
}

void TestWindowLayout::minimisedWindowIsLeftAlone()
{
    const QRect names = geometry(Control::FileList);
    const QRect ende = geometry(Control::EndButton);
    m_window->showMinimized();
    // 200 pixels more each way than the minimised window's size, so the size is sure to change.
    const QSize larger = m_window->size() + QSize(200, 200);
    m_window->resize(larger);
    QTRY_COMPARE(m_window->size(), larger);
    // The size changed but the controls keep the rectangles from before, so the layout did not run
    // while minimised.
    QCOMPARE(geometry(Control::FileList), names);
    QCOMPARE(geometry(Control::EndButton), ende);
}

// QTEST_MAIN creates a full QApplication, which showing and laying out the real window needs.
QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"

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
    void minimisedWindowIsLeftAlone();

private:
    QRect geometry(Control control) const { return m_app->control(control)->geometry(); }
    QSize frame() const { return m_window->frameGeometry().size() - m_window->size(); }
    void resizeOuter(QSize outer);
    void verifyRightEdges();

    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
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
    m_window->resize(outer - frame());
    QTRY_COMPARE(m_window->frameGeometry().size(), outer);
}

// Everything at the right edge ends where the lists end; the spanning controls
// are as wide as the lists.
void TestWindowLayout::verifyRightEdges()
{
    const QRect list = geometry(Control::FileList);
    QCOMPARE(list.left(), 0);
    QCOMPARE(list.width(), qRound((m_window->frameGeometry().width() * 15 - 140) / 15.0));
    QCOMPARE(geometry(Control::ExtensionEdit).right(), list.right());
    QCOMPARE(geometry(Control::OpenListButton).right(), list.right());
    for (Control spanning : {Control::PreviewList, Control::HelpPanel, Control::RenameButton,
                             Control::ClearButton, Control::AboutButton, Control::EndButton})
        QCOMPARE(geometry(spanning).width(), list.width());
    QCOMPARE(geometry(Control::Separator).right(), list.width());
    QVERIFY(geometry(Control::MaskEdit).right() < geometry(Control::Dot).left());
    QVERIFY(geometry(Control::ExportButton).right() < geometry(Control::OpenListButton).left());
}

void TestWindowLayout::firstShowLaysOut()
{
    QCOMPARE(geometry(Control::FileList).height(), geometry(Control::PreviewList).height());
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
    QCOMPARE(geometry(Control::Dot), dot.translated(177, 0));
    QCOMPARE(geometry(Control::HelpLine2), help); // the help lines keep their width
}

// The window system is told the minimum as well: 7010 x 7455 twips outside,
// in whole pixels no smaller than that.
void TestWindowLayout::heldAtMinimumSize()
{
    QCOMPARE(m_window->minimumSize() + frame(), QSize(468, 497));
    resizeOuter(QSize(600, 600));
    m_window->resize(100, 100);
    QTRY_COMPARE(m_window->frameGeometry().size(), QSize(468, 497));
    QCOMPARE(geometry(Control::FileList).height(), 99); // 2955 / 2 twips
    QCOMPARE(geometry(Control::EndButton).top(), 446);
    verifyRightEdges();
}

void TestWindowLayout::minimisedWindowIsLeftAlone()
{
    const QRect names = geometry(Control::FileList);
    const QRect ende = geometry(Control::EndButton);
    m_window->showMinimized();
    const QSize larger = m_window->size() + QSize(200, 200);
    m_window->resize(larger);
    QTRY_COMPARE(m_window->size(), larger);
    QCOMPARE(geometry(Control::FileList), names);
    QCOMPARE(geometry(Control::EndButton), ende);
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"

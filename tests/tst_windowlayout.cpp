#include "app/form1.h"

#include <QPointer>
#include <QTest>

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
    QRect geometry(const QString &name) const
    {
        return m_form->findChild<QWidget *>(name)->geometry();
    }
    QSize frame() const { return m_form->frameGeometry().size() - m_form->size(); }
    void resizeOuter(QSize outer);
    void verifyRightEdges();

    QPointer<Form1> m_form;
};

void TestWindowLayout::init()
{
    m_form = new Form1;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestWindowLayout::cleanup()
{
    delete m_form;
}

void TestWindowLayout::resizeOuter(QSize outer)
{
    m_form->resize(outer - frame());
    QTRY_COMPARE(m_form->frameGeometry().size(), outer);
}

// Everything at the right edge ends where the lists end; the spanning controls
// are as wide as the lists.
void TestWindowLayout::verifyRightEdges()
{
    const QRect list = geometry(u"List_Name"_s);
    QCOMPARE(list.left(), 0);
    QCOMPARE(list.width(), qRound((m_form->frameGeometry().width() * 15 - 140) / 15.0));
    QCOMPARE(geometry(u"Text_Type"_s).right(), list.right());
    QCOMPARE(geometry(u"Cmd_Datei"_s).right(), list.right());
    for (const char *name :
         {"List_Preview", "Label1", "Cmd_Umbenennen", "Cmd_Reset", "Cmd_Info", "Cmd_Ende"})
        QCOMPARE(geometry(QLatin1StringView(name)).width(), list.width());
    QCOMPARE(geometry(u"Line2"_s).right(), list.width());
    QVERIFY(geometry(u"Text_preview"_s).right() < geometry(u"Label_dot"_s).left());
    QVERIFY(geometry(u"Cmd_ListeExp"_s).right() < geometry(u"Cmd_Datei"_s).left());
}

void TestWindowLayout::firstShowLaysOut()
{
    QCOMPARE(geometry(u"List_Name"_s).height(), geometry(u"List_Preview"_s).height());
    QVERIFY(geometry(u"List_Name"_s).height() != qRound(1230 / 15.0)); // no longer the design
    verifyRightEdges();
}

void TestWindowLayout::listsShareExtraHeight()
{
    resizeOuter(QSize(600, 600));
    const QRect names = geometry(u"List_Name"_s);
    const QRect preview = geometry(u"List_Preview"_s);
    const QRect ende = geometry(u"Cmd_Ende"_s);
    const QRect panel = geometry(u"Label1"_s);

    resizeOuter(QSize(600, 700));
    QCOMPARE(geometry(u"List_Name"_s).height(), names.height() + 50);
    QCOMPARE(geometry(u"List_Preview"_s).height(), preview.height() + 50);
    QCOMPARE(geometry(u"List_Preview"_s).top(), preview.top() + 50);
    QCOMPARE(geometry(u"Text_Type"_s).top(), geometry(u"Text_preview"_s).top());
    QCOMPARE(geometry(u"Label1"_s), panel.translated(0, 100));
    QCOMPARE(geometry(u"Cmd_Ende"_s), ende.translated(0, 100));
}

void TestWindowLayout::rightEdgeFollowsWidth()
{
    resizeOuter(QSize(600, 600));
    const QRect dot = geometry(u"Label_dot"_s);
    const QRect help = geometry(u"Label3"_s);
    resizeOuter(QSize(777, 600));
    verifyRightEdges();
    QCOMPARE(geometry(u"Label_dot"_s), dot.translated(177, 0));
    QCOMPARE(geometry(u"Label3"_s), help); // the help lines keep their width
}

// The window system is told the minimum as well: 7010 x 7455 twips outside,
// in whole pixels no smaller than that.
void TestWindowLayout::heldAtMinimumSize()
{
    QCOMPARE(m_form->minimumSize() + frame(), QSize(468, 497));
    resizeOuter(QSize(600, 600));
    m_form->resize(100, 100);
    QTRY_COMPARE(m_form->frameGeometry().size(), QSize(468, 497));
    QCOMPARE(geometry(u"List_Name"_s).height(), 99); // 2955 / 2 twips
    QCOMPARE(geometry(u"Cmd_Ende"_s).top(), 446);
    verifyRightEdges();
}

void TestWindowLayout::minimisedWindowIsLeftAlone()
{
    const QRect names = geometry(u"List_Name"_s);
    const QRect ende = geometry(u"Cmd_Ende"_s);
    m_form->showMinimized();
    const QSize larger = m_form->size() + QSize(200, 200);
    m_form->resize(larger);
    QTRY_COMPARE(m_form->size(), larger);
    QCOMPARE(geometry(u"List_Name"_s), names);
    QCOMPARE(geometry(u"Cmd_Ende"_s), ende);
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"

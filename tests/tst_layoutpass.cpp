#include "app/layoutpass.h"

#include <QList>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using enum LayoutControl;
using enum LayoutProperty;

namespace {

struct Assignment {
    LayoutControl control;
    LayoutProperty property;
    double value;
};

// The window and its controls in their design state. Exact keeps every value
// as given; WholePixels rounds each to whole pixels of 15 twips, as widgets do.
class FakeWindow : public LayoutValues {
public:
    enum Rounding { Exact, WholePixels };

    FakeWindow(double width, double height, Rounding rounding = Exact) : m_rounding(rounding)
    {
        m_values[{Form1, Width}] = width;
        m_values[{Form1, Height}] = height;
        place(List_Name, 0, 0, 6855, 1230);
        place(Text_preview, 0, 1320, 5775, 285);
        place(Text_Type, 6240, 1320, 615, 285);
        place(List_Preview, 0, 1680, 6855, 1230);
        place(Cmd_Umbenennen, 0, 4560, 6855, 375);
        place(Cmd_ListeExp, 0, 4960, 5715, 375);
        place(Cmd_Datei, 5760, 4960, 1095, 375);
        place(Cmd_Reset, 0, 5400, 6855, 375);
        place(Cmd_Info, 0, 6000, 6855, 375);
        place(Label1, 0, 3000, 6855, 1455);
        place(Cmd_Ende, 0, 6480, 6855, 375);
        place(Label_dot, 5880, 1200, 255, 375);
        for (LayoutControl label : {Label2, Label3, Label4, Label5, Label6})
            place(label, 120, 3120 + 240 * (int(label) - int(Label2)), 6615, 255);
        m_values[{Line2, X1}] = 0;
        m_values[{Line2, Y1}] = 5880;
        m_values[{Line2, X2}] = 6840;
        m_values[{Line2, Y2}] = 5880;
    }

    double value(LayoutControl control, LayoutProperty property) const override
    {
        return m_values.at({control, property});
    }

    void setValue(LayoutControl control, LayoutProperty property, double twips) override
    {
        log.append({control, property, twips});
        m_values.at({control, property}) =
            m_rounding == WholePixels ? std::round(twips / 15) * 15 : twips;
    }

    const auto &values() const { return m_values; }

    // How often the pass set this property; and where it first did, or -1.
    qsizetype count(LayoutControl control, LayoutProperty property) const
    {
        return std::count_if(log.cbegin(), log.cend(), [&](const Assignment &a) {
            return a.control == control && a.property == property;
        });
    }
    qsizetype firstIndex(LayoutControl control, LayoutProperty property) const
    {
        for (qsizetype i = 0; i < log.size(); ++i)
            if (log[i].control == control && log[i].property == property)
                return i;
        return -1;
    }

    QList<Assignment> log;

private:
    void place(LayoutControl control, double left, double top, double width, double height)
    {
        m_values[{control, Left}] = left;
        m_values[{control, Top}] = top;
        m_values[{control, Width}] = width;
        m_values[{control, Height}] = height;
    }

    Rounding m_rounding;
    std::map<std::pair<LayoutControl, LayoutProperty>, double> m_values;
};

FakeWindow laidOut(double width, double height, FakeWindow::Rounding rounding = FakeWindow::Exact)
{
    FakeWindow window(width, height, rounding);
    LayoutPass(window).run();
    return window;
}

} // namespace

class TestLayoutPass : public QObject {
    Q_OBJECT

private slots:
    void minimumWindow_data();
    void minimumWindow();
    void growth_data();
    void growth();
    void thresholds_data();
    void thresholds();
    void bothTooSmallRestoresWidthFirst();
    void windowKeepingItsPixelsEndsThePass();
    void valuesAreReadBackAsRounded_data();
    void valuesAreReadBackAsRounded();
    void listHeight_data();
    void listHeight();
    void oddListHeightGivesHalfTwips();
    void veryTallWindow();

private:
    static void addValueColumns();
};

void TestLayoutPass::addValueColumns()
{
    QTest::addColumn<LayoutControl>("control");
    QTest::addColumn<LayoutProperty>("property");
    QTest::addColumn<double>("expected");
}

void TestLayoutPass::minimumWindow_data()
{
    addValueColumns();
    const auto row = [](const char *name, LayoutControl control, LayoutProperty property,
                        double expected) {
        QTest::newRow(name) << control << property << expected;
    };
    row("List_Name.Width", List_Name, Width, 6870);
    row("List_Preview.Width", List_Preview, Width, 6870);
    row("Label1.Width", Label1, Width, 6870);
    row("Cmd_Umbenennen.Width", Cmd_Umbenennen, Width, 6870);
    row("Cmd_Reset.Width", Cmd_Reset, Width, 6870);
    row("Cmd_Info.Width", Cmd_Info, Width, 6870);
    row("Cmd_Ende.Width", Cmd_Ende, Width, 6870);
    row("Text_preview.Width", Text_preview, Width, 5960);
    row("Label_dot.Left", Label_dot, Left, 6000);
    row("Text_Type.Left", Text_Type, Left, 6255);
    row("Text_Type.Width", Text_Type, Width, 615); // ends at 6870
    row("Cmd_ListeExp.Width", Cmd_ListeExp, Width, 5735);
    row("Cmd_Datei.Left", Cmd_Datei, Left, 5775);
    row("Line2.X1", Line2, X1, 0);
    row("Line2.Y1", Line2, Y1, 6175);
    row("Line2.X2", Line2, X2, 6870);
    row("Line2.Y2", Line2, Y2, 6175);
    row("List_Name.Height", List_Name, Height, 1477.5);
    row("List_Preview.Height", List_Preview, Height, 1477.5);
    row("Text_preview.Top", Text_preview, Top, 1537.5);
    row("Text_Type.Top", Text_Type, Top, 1537.5);
    row("Label_dot.Top", Label_dot, Top, 1467.5);
    row("List_Preview.Top", List_Preview, Top, 1882.5);
    row("Label1.Top", Label1, Top, 3400);
    row("Label2.Top", Label2, Top, 3520);
    row("Label3.Top", Label3, Top, 3760);
    row("Label4.Top", Label4, Top, 4000);
    row("Label5.Top", Label5, Top, 4240);
    row("Label6.Top", Label6, Top, 4480);
    row("Cmd_Umbenennen.Top", Cmd_Umbenennen, Top, 4895);
    row("Cmd_ListeExp.Top", Cmd_ListeExp, Top, 5275);
    row("Cmd_Datei.Top", Cmd_Datei, Top, 5275);
    row("Cmd_Reset.Top", Cmd_Reset, Top, 5695);
    row("Cmd_Info.Top", Cmd_Info, Top, 6275);
    row("Cmd_Ende.Top", Cmd_Ende, Top, 6675);
    row("window keeps its width", Form1, Width, 7010);
    row("window keeps its height", Form1, Height, 7455);
}

void TestLayoutPass::minimumWindow()
{
    QFETCH(LayoutControl, control);
    QFETCH(LayoutProperty, property);
    QFETCH(double, expected);
    const FakeWindow window = laidOut(7010, 7455);
    QCOMPARE(window.value(control, property), expected);
    QCOMPARE(window.count(Form1, Width) + window.count(Form1, Height), 0);
}

void TestLayoutPass::growth_data()
{
    QTest::addColumn<double>("wider");
    QTest::addColumn<double>("taller");
    QTest::addColumn<LayoutControl>("control");
    QTest::addColumn<LayoutProperty>("property");
    QTest::addColumn<double>("change");
    const auto rowsFor = [](double wider, double taller) {
        return
            [=](const char *name, LayoutControl control, LayoutProperty property, double change) {
                QTest::newRow(name) << wider << taller << control << property << change;
            };
    };
    const auto taller = rowsFor(0, 1000);
    taller("taller: List_Name.Height", List_Name, Height, 500);
    taller("taller: List_Preview.Height", List_Preview, Height, 500);
    taller("taller: Text_preview.Top", Text_preview, Top, 500);
    taller("taller: Label_dot.Top", Label_dot, Top, 500);
    taller("taller: Text_Type.Top", Text_Type, Top, 500);
    taller("taller: List_Preview.Top", List_Preview, Top, 500);
    taller("taller: Label1.Top", Label1, Top, 1000);
    taller("taller: Label2.Top", Label2, Top, 1000);
    taller("taller: Label6.Top", Label6, Top, 1000);
    taller("taller: Cmd_Umbenennen.Top", Cmd_Umbenennen, Top, 1000);
    taller("taller: Cmd_ListeExp.Top", Cmd_ListeExp, Top, 1000);
    taller("taller: Cmd_Datei.Top", Cmd_Datei, Top, 1000);
    taller("taller: Cmd_Reset.Top", Cmd_Reset, Top, 1000);
    taller("taller: Line2.Y1", Line2, Y1, 1000);
    taller("taller: Line2.Y2", Line2, Y2, 1000);
    taller("taller: Cmd_Info.Top", Cmd_Info, Top, 1000);
    taller("taller: Cmd_Ende.Top", Cmd_Ende, Top, 1000);
    taller("taller: Label1.Height", Label1, Height, 0);
    taller("taller: Cmd_Ende.Height", Cmd_Ende, Height, 0);
    taller("taller: Text_preview.Height", Text_preview, Height, 0);
    taller("taller: List_Name.Width", List_Name, Width, 0);

    const auto wider = rowsFor(1000, 0);
    wider("wider: List_Name.Width", List_Name, Width, 1000);
    wider("wider: List_Preview.Width", List_Preview, Width, 1000);
    wider("wider: Text_preview.Width", Text_preview, Width, 1000);
    wider("wider: Label1.Width", Label1, Width, 1000);
    wider("wider: Cmd_Umbenennen.Width", Cmd_Umbenennen, Width, 1000);
    wider("wider: Cmd_ListeExp.Width", Cmd_ListeExp, Width, 1000);
    wider("wider: Cmd_Reset.Width", Cmd_Reset, Width, 1000);
    wider("wider: Cmd_Info.Width", Cmd_Info, Width, 1000);
    wider("wider: Cmd_Ende.Width", Cmd_Ende, Width, 1000);
    wider("wider: Line2.X2", Line2, X2, 1000);
    wider("wider: Line2.X1", Line2, X1, 0);
    wider("wider: Label_dot.Left", Label_dot, Left, 1000);
    wider("wider: Text_Type.Left", Text_Type, Left, 1000);
    wider("wider: Cmd_Datei.Left", Cmd_Datei, Left, 1000);
    wider("wider: Text_Type.Width", Text_Type, Width, 0);
    wider("wider: Cmd_Datei.Width", Cmd_Datei, Width, 0);
    wider("wider: Label2.Width", Label2, Width, 0);
    wider("wider: Label6.Width", Label6, Width, 0);
    wider("wider: Cmd_Ende.Top", Cmd_Ende, Top, 0);
}

void TestLayoutPass::growth()
{
    QFETCH(double, wider);
    QFETCH(double, taller);
    QFETCH(LayoutControl, control);
    QFETCH(LayoutProperty, property);
    QFETCH(double, change);
    const FakeWindow before = laidOut(7010, 7455);
    const FakeWindow after = laidOut(7010 + wider, 7455 + taller);
    QCOMPARE(after.value(control, property) - before.value(control, property), change);
}

void TestLayoutPass::thresholds_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("widthForced");
    QTest::addColumn<bool>("heightForced");
    QTest::addColumn<double>("listWidth");
    QTest::addColumn<double>("listHeight");
    QTest::newRow("width 7005 is too small")
        << 7005.0 << 8000.0 << true << false << 6870.0 << 1750.0;
    QTest::newRow("width 7006 lays out") << 7006.0 << 8000.0 << false << false << 6866.0 << 1750.0;
    QTest::newRow("height 7450 is too small")
        << 8000.0 << 7450.0 << false << true << 7860.0 << 1477.5;
    QTest::newRow("height 7451 lays out") << 8000.0 << 7451.0 << false << false << 7860.0 << 1475.5;
}

// A window too small in one direction is enlarged first; only the further
// pass for the new size lays that direction out.
void TestLayoutPass::thresholds()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, widthForced);
    QFETCH(bool, heightForced);
    QFETCH(double, listWidth);
    QFETCH(double, listHeight);
    const FakeWindow window = laidOut(width, height);
    QCOMPARE(window.count(Form1, Width), widthForced ? 1 : 0);
    QCOMPARE(window.count(Form1, Height), heightForced ? 1 : 0);
    if (widthForced) {
        QCOMPARE(window.value(Form1, Width), 7010.0);
        QCOMPARE(window.firstIndex(Form1, Width), 0); // before any width rule
    }
    if (heightForced) {
        QCOMPARE(window.value(Form1, Height), 7455.0);
        QVERIFY(window.firstIndex(Form1, Height) < window.firstIndex(List_Name, Height));
    }
    QCOMPARE(window.value(List_Name, Width), listWidth);
    QCOMPARE(window.value(List_Name, Height), listHeight);
}

void TestLayoutPass::bothTooSmallRestoresWidthFirst()
{
    const FakeWindow window = laidOut(6000, 6000);
    QCOMPARE(window.log.first().control, Form1);
    QCOMPARE(window.log.first().property, Width);
    QCOMPARE(window.log.first().value, 7010.0);
    QCOMPARE(window.count(Form1, Width), 1);
    QCOMPARE(window.count(Form1, Height), 1);
    // The further pass for the new width lays the width out before the
    // height is restored.
    QVERIFY(window.firstIndex(List_Name, Width) < window.firstIndex(Form1, Height));
    QCOMPARE(window.values(), laidOut(7010, 7455).values());
}

// Set to 7010 twips, a window of whole pixels holds 7005 and still counts as
// too small: the further pass sets the same width, which changes nothing and
// raises no pass, and no width rule runs.
void TestLayoutPass::windowKeepingItsPixelsEndsThePass()
{
    const FakeWindow window = laidOut(6000, 8000, FakeWindow::WholePixels);
    QCOMPARE(window.value(Form1, Width), 7005.0);
    QCOMPARE(window.count(Form1, Width), 2);
    QCOMPARE(window.count(List_Name, Width), 0);
    QCOMPARE(window.value(List_Name, Width), 6855.0);
    QCOMPARE(window.value(List_Name, Height), 1755.0); // 3500 / 2, in whole pixels
}

void TestLayoutPass::valuesAreReadBackAsRounded_data()
{
    addValueColumns();
    // 7020 x 7455 twips is 468 x 497 pixels.
    QTest::newRow("List_Name.Width") << List_Name << Width << 6885.0;
    QTest::newRow("Text_preview.Width") << Text_preview << Width << 5970.0;
    QTest::newRow("Label_dot.Left") << Label_dot << Left << 6015.0;
    QTest::newRow("Text_Type.Left") << Text_Type << Left << 6270.0; // ends at 6885
    QTest::newRow("Cmd_ListeExp.Width") << Cmd_ListeExp << Width << 5745.0;
    QTest::newRow("Cmd_Datei.Left") << Cmd_Datei << Left << 5790.0; // ends at 6885
    QTest::newRow("List_Name.Height") << List_Name << Height << 1485.0;
    QTest::newRow("Text_preview.Top") << Text_preview << Top << 1545.0;
    QTest::newRow("Label_dot.Top") << Label_dot << Top << 1470.0;
    QTest::newRow("List_Preview.Top") << List_Preview << Top << 1890.0;
    QTest::newRow("Label1.Top") << Label1 << Top << 3420.0;
    QTest::newRow("Cmd_Umbenennen.Top") << Cmd_Umbenennen << Top << 4920.0;
    QTest::newRow("Cmd_Ende.Top") << Cmd_Ende << Top << 6690.0;
}

void TestLayoutPass::valuesAreReadBackAsRounded()
{
    QFETCH(LayoutControl, control);
    QFETCH(LayoutProperty, property);
    QFETCH(double, expected);
    QCOMPARE(laidOut(7020, 7455, FakeWindow::WholePixels).value(control, property), expected);
}

void TestLayoutPass::listHeight_data()
{
    QTest::addColumn<double>("windowHeight");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("whole") << 7455.0 << qint64(2955);
    QTest::newRow("half rounds up to even") << 7455.5 << qint64(2956);
    QTest::newRow("half rounds down to even") << 7456.5 << qint64(2956);
    QTest::newRow("below half") << 7456.4 << qint64(2956);
    QTest::newRow("above half") << 7456.6 << qint64(2957);
    QTest::newRow("beyond 16 bits") << 40000.0 << qint64(35500);
}

void TestLayoutPass::listHeight()
{
    QFETCH(double, windowHeight);
    QFETCH(qint64, expected);
    QCOMPARE(LayoutPass::listHeight(windowHeight), expected);
}

void TestLayoutPass::oddListHeightGivesHalfTwips()
{
    const FakeWindow odd = laidOut(7010, 7457); // h = 2957
    QCOMPARE(odd.value(List_Name, Height), 1478.5);
    QCOMPARE(odd.value(List_Preview, Height), 1478.5);
    QCOMPARE(odd.value(Text_preview, Top), 1538.5);
    QCOMPARE(odd.value(List_Preview, Top), 1883.5);
    QCOMPARE(odd.value(Label1, Top), 3402.0); // the two halves make a whole again
}

void TestLayoutPass::veryTallWindow()
{
    const FakeWindow window = laidOut(7010, 100000);
    QCOMPARE(window.value(List_Name, Height), 47750.0);
    QCOMPARE(window.value(List_Preview, Height), 47750.0);
    QCOMPARE(window.value(Cmd_Ende, Top), 99220.0);
}

QTEST_APPLESS_MAIN(TestLayoutPass)
#include "tst_layoutpass.moc"

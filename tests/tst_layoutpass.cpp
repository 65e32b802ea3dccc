// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/layoutpass.h"

#include <QList>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using enum Control;
using enum LayoutProperty;

namespace {

// One entry in FakeWindow::log per setValue call, in call order, holding the value the pass asked
// for before any WholePixels rounding.
struct Assignment {
    Control control;
    LayoutProperty property;
    double value;
};

// The window and its controls in their design state. Exact keeps every value
// as given; WholePixels rounds each to whole pixels of 15 twips, as widgets do.
class FakeWindow : public LayoutValues {
public:
    enum Rounding { Exact, WholePixels };

    // Seeds the window size and the geometry of every WindowDesign control straight into the map,
    // so none of it is logged or rounded. A line gets endpoints with X2 = left + width and Y2 =
    // top + height. Every other kind except the Window entry gets Left, Top, Width and Height. The
    // window's own design entry is skipped, so the width and height given here stand.
    FakeWindow(double width, double height, Rounding rounding = Exact) : m_rounding(rounding)
    {
        m_values[{Window, Width}] = width;
        m_values[{Window, Height}] = height;
        for (const ControlDesign &design : WindowDesign) {
            const TwipsRect &twips = design.twips;
            if (design.kind == ControlKind::Line) {
                m_values[{design.control, X1}] = twips.left;
                m_values[{design.control, Y1}] = twips.top;
                m_values[{design.control, X2}] = twips.left + twips.width;
                m_values[{design.control, Y2}] = twips.top + twips.height;
            } else if (design.kind != ControlKind::Window) {
                place(design.control, twips.left, twips.top, twips.width, twips.height);
            }
        }
    }

    // map::at throws std::out_of_range for a property the constructor never seeded, instead of
    // inventing a zero.
    double value(Control control, LayoutProperty property) const override
    {
        return m_values.at({control, property});
    }

    // The log keeps the requested twips, while the map keeps what the window would hold. Under
    // WholePixels, 7010 becomes round(467.33) × 15 = 7005, and any later read by the pass sees
    // 7005. at() makes setting an unseeded property throw.
    void setValue(Control control, LayoutProperty property, double twips) override
    {
        log.append({control, property, twips});
        m_values.at({control, property}) =
            m_rounding == WholePixels ? std::round(twips / 15) * 15 : twips;
    }

    // The whole map, so two laid-out windows can be compared value for value, window size
    // included.
    const auto &values() const { return m_values; }

    // How often the pass set this property; and where it first did, or -1.
    qsizetype count(Control control, LayoutProperty property) const
    {
        // Zero means the pass never set the property; a count above one means it was set again.
        return std::count_if(log.cbegin(), log.cend(), [&](const Assignment &a) {
            return a.control == control && a.property == property;
        });
    }
    qsizetype firstIndex(Control control, LayoutProperty property) const
    {
        // A position in the log, used to prove one assignment came before another.
        for (qsizetype i = 0; i < log.size(); ++i)
            if (log[i].control == control && log[i].property == property)
                return i;
        return -1;
    }

    QList<Assignment> log;

private:
    void place(Control control, double left, double top, double width, double height)
    {
        m_values[{control, Left}] = left;
        m_values[{control, Top}] = top;
        m_values[{control, Width}] = width;
        m_values[{control, Height}] = height;
    }

    Rounding m_rounding;
    std::map<std::pair<Control, LayoutProperty>, double> m_values;
};

// One run() call per window. Every assignment the tests check, including any made after the pass
// enlarges the window, is logged within this call.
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
    void windowAtSize_data();
    void windowAtSize();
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

// Shared by windowAtSize and valuesAreReadBackAsRounded, so their rows must stream control,
// property and expected in this order, after any columns added before.
void TestLayoutPass::addValueColumns()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<LayoutProperty>("property");
    QTest::addColumn<double>("expected");
}

// The window at its minimum size, with every value the pass sets, and a
// window 2000 twips wider and 2500 twips higher.
void TestLayoutPass::windowAtSize_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    addValueColumns();
    // Fixes one window size and returns a row adder whose rows are named like "7010 x 7455:
    // List_Name.Width", so rows for the two sizes stay distinct.
    const auto rowsFor = [](double width, double height) {
        return [=](const char *name, Control control, LayoutProperty property, double expected) {
            QTest::addRow("%g x %g: %s", width, height, name)
                << width << height << control << property << expected;
        };
    };
    // At this minimum the full-width controls end 140 twips short of the window: 7010 − 140 =
    // 6870.
    const auto minimum = rowsFor(7010, 7455);
    minimum("List_Name.Width", FileList, Width, 6870);
    minimum("List_Preview.Width", PreviewList, Width, 6870);
    minimum("Label1.Width", HelpPanel, Width, 6870);
    minimum("Cmd_Umbenennen.Width", RenameButton, Width, 6870);
    minimum("Cmd_Reset.Width", ClearButton, Width, 6870);
    minimum("Cmd_Info.Width", AboutButton, Width, 6870);
    minimum("Cmd_Ende.Width", EndButton, Width, 6870);
    minimum("Text_preview.Width", MaskEdit, Width, 5960);
    minimum("Label_dot.Left", Dot, Left, 6000);
    minimum("Text_Type.Left", ExtensionEdit, Left, 6255);
    minimum("Text_Type.Width", ExtensionEdit, Width, 615); // ends at 6870
    minimum("Cmd_ListeExp.Width", ExportButton, Width, 5735);
    minimum("Cmd_Datei.Left", OpenListButton, Left, 5775);
    minimum("Line2.X1", Separator, X1, 0);
    minimum("Line2.Y1", Separator, Y1, 6175);
    minimum("Line2.X2", Separator, X2, 6870);
    minimum("Line2.Y2", Separator, Y2, 6175);
    // The two lists share h = 7455 − 4500 = 2955 equally, 1477.5 each, which is why half twips
    // appear.
    minimum("List_Name.Height", FileList, Height, 1477.5);
    minimum("List_Preview.Height", PreviewList, Height, 1477.5);
    // The edits sit 60 below the list height, the dot 10 above it, and the preview list 405 below
    // it: 1477.5 + 405 = 1882.5.
    minimum("Text_preview.Top", MaskEdit, Top, 1537.5);
    minimum("Text_Type.Top", ExtensionEdit, Top, 1537.5);
    minimum("Label_dot.Top", Dot, Top, 1467.5);
    minimum("List_Preview.Top", PreviewList, Top, 1882.5);
    // Controls below the lists follow the whole of h: the help panel's 3400 is 2955 + 445, and in
    // the larger window it is 5455 + 445 = 5900.
    minimum("Label1.Top", HelpPanel, Top, 3400);
    minimum("Label2.Top", HelpLine1, Top, 3520);
    minimum("Label3.Top", HelpLine2, Top, 3760);
    minimum("Label4.Top", HelpLine3, Top, 4000);
    minimum("Label5.Top", HelpLine4, Top, 4240);
    minimum("Label6.Top", HelpLine5, Top, 4480);
    minimum("Cmd_Umbenennen.Top", RenameButton, Top, 4895);
    minimum("Cmd_ListeExp.Top", ExportButton, Top, 5275);
    minimum("Cmd_Datei.Top", OpenListButton, Top, 5275);
    minimum("Cmd_Reset.Top", ClearButton, Top, 5695);
    minimum("Cmd_Info.Top", AboutButton, Top, 6275);
    minimum("Cmd_Ende.Top", EndButton, Top, 6675);
    // windowAtSize also checks that neither window dimension is assigned at all at this size.
    minimum("window keeps its width", Window, Width, 7010);
    minimum("window keeps its height", Window, Height, 7455);

    // h = 5455: each list 2727.5 high.
    const auto larger = rowsFor(9010, 9955);
    larger("List_Name.Width", FileList, Width, 8870);
    larger("Label1.Width", HelpPanel, Width, 8870);
    larger("Cmd_Ende.Width", EndButton, Width, 8870);
    larger("Text_preview.Width", MaskEdit, Width, 7960);
    larger("Label_dot.Left", Dot, Left, 8000);
    larger("Text_Type.Left", ExtensionEdit, Left, 8255);
    larger("Cmd_ListeExp.Width", ExportButton, Width, 7735);
    larger("Cmd_Datei.Left", OpenListButton, Left, 7775);
    larger("Line2.X2", Separator, X2, 8870);
    larger("Line2.Y1", Separator, Y1, 8675);
    larger("Line2.Y2", Separator, Y2, 8675);
    larger("List_Name.Height", FileList, Height, 2727.5);
    larger("List_Preview.Height", PreviewList, Height, 2727.5);
    larger("Text_preview.Top", MaskEdit, Top, 2787.5);
    larger("Text_Type.Top", ExtensionEdit, Top, 2787.5);
    larger("Label_dot.Top", Dot, Top, 2717.5);
    larger("List_Preview.Top", PreviewList, Top, 3132.5);
    larger("Label1.Top", HelpPanel, Top, 5900);
    larger("Label2.Top", HelpLine1, Top, 6020);
    larger("Label3.Top", HelpLine2, Top, 6260);
    larger("Label4.Top", HelpLine3, Top, 6500);
    larger("Label5.Top", HelpLine4, Top, 6740);
    larger("Label6.Top", HelpLine5, Top, 6980);
    larger("Cmd_Umbenennen.Top", RenameButton, Top, 7395);
    larger("Cmd_ListeExp.Top", ExportButton, Top, 7775);
    larger("Cmd_Datei.Top", OpenListButton, Top, 7775);
    larger("Cmd_Reset.Top", ClearButton, Top, 8195);
    larger("Cmd_Info.Top", AboutButton, Top, 8775);
    larger("Cmd_Ende.Top", EndButton, Top, 9175);
}

void TestLayoutPass::windowAtSize()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(Control, control);
    QFETCH(LayoutProperty, property);
    QFETCH(double, expected);
    const FakeWindow window = laidOut(width, height);
    QCOMPARE(window.value(control, property), expected);
    // At or above the minimum, the pass must not resize the window itself.
    QCOMPARE(window.count(Window, Width) + window.count(Window, Height), 0);
}

void TestLayoutPass::growth_data()
{
    QTest::addColumn<double>("wider");
    QTest::addColumn<double>("taller");
    QTest::addColumn<Control>("control");
    QTest::addColumn<LayoutProperty>("property");
    QTest::addColumn<double>("change");
    const auto rowsFor = [](double wider, double taller) {
        return [=](const char *name, Control control, LayoutProperty property, double change) {
            QTest::newRow(name) << wider << taller << control << property << change;
        };
    };
    // One thousand twips taller: the lists and the edits beside them move by half of it, 500, and
    // everything below by all of it. Heights of fixed controls do not change.
    const auto taller = rowsFor(0, 1000);
    taller("taller: List_Name.Height", FileList, Height, 500);
    taller("taller: List_Preview.Height", PreviewList, Height, 500);
    taller("taller: Text_preview.Top", MaskEdit, Top, 500);
    taller("taller: Label_dot.Top", Dot, Top, 500);
    taller("taller: Text_Type.Top", ExtensionEdit, Top, 500);
    taller("taller: List_Preview.Top", PreviewList, Top, 500);
    taller("taller: Label1.Top", HelpPanel, Top, 1000);
    taller("taller: Label2.Top", HelpLine1, Top, 1000);
    taller("taller: Label6.Top", HelpLine5, Top, 1000);
    taller("taller: Cmd_Umbenennen.Top", RenameButton, Top, 1000);
    taller("taller: Cmd_ListeExp.Top", ExportButton, Top, 1000);
    taller("taller: Cmd_Datei.Top", OpenListButton, Top, 1000);
    taller("taller: Cmd_Reset.Top", ClearButton, Top, 1000);
    taller("taller: Line2.Y1", Separator, Y1, 1000);
    taller("taller: Line2.Y2", Separator, Y2, 1000);
    taller("taller: Cmd_Info.Top", AboutButton, Top, 1000);
    taller("taller: Cmd_Ende.Top", EndButton, Top, 1000);
    taller("taller: Label1.Height", HelpPanel, Height, 0);
    taller("taller: Cmd_Ende.Height", EndButton, Height, 0);
    taller("taller: Text_preview.Height", MaskEdit, Height, 0);
    taller("taller: List_Name.Width", FileList, Width, 0);

    // One thousand twips wider: the full-width controls grow by all of it, and right-aligned ones
    // shift by all of it. The separator's left end, the fixed widths and the vertical positions
    // stay put.
    const auto wider = rowsFor(1000, 0);
    wider("wider: List_Name.Width", FileList, Width, 1000);
    wider("wider: List_Preview.Width", PreviewList, Width, 1000);
    wider("wider: Text_preview.Width", MaskEdit, Width, 1000);
    wider("wider: Label1.Width", HelpPanel, Width, 1000);
    wider("wider: Cmd_Umbenennen.Width", RenameButton, Width, 1000);
    wider("wider: Cmd_ListeExp.Width", ExportButton, Width, 1000);
    wider("wider: Cmd_Reset.Width", ClearButton, Width, 1000);
    wider("wider: Cmd_Info.Width", AboutButton, Width, 1000);
    wider("wider: Cmd_Ende.Width", EndButton, Width, 1000);
    wider("wider: Line2.X2", Separator, X2, 1000);
    wider("wider: Line2.X1", Separator, X1, 0);
    wider("wider: Label_dot.Left", Dot, Left, 1000);
    wider("wider: Text_Type.Left", ExtensionEdit, Left, 1000);
    wider("wider: Cmd_Datei.Left", OpenListButton, Left, 1000);
    wider("wider: Text_Type.Width", ExtensionEdit, Width, 0);
    wider("wider: Cmd_Datei.Width", OpenListButton, Width, 0);
    wider("wider: Label2.Width", HelpLine1, Width, 0);
    wider("wider: Label6.Width", HelpLine5, Width, 0);
    wider("wider: Cmd_Ende.Top", EndButton, Top, 0);
}

void TestLayoutPass::growth()
{
    QFETCH(double, wider);
    QFETCH(double, taller);
    QFETCH(Control, control);
    QFETCH(LayoutProperty, property);
    QFETCH(double, change);
    // Both windows are laid out from their design state separately, so the difference isolates one
    // rule from the values at the minimum.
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
    // The width limit lies between 7005 and 7006. At 7006 the list is 7006 − 140 = 6866, below its
    // width at 7010. Height 8000 gives lists of (8000 − 4500) / 2 = 1750.
    QTest::newRow("width 7005 is too small")
        << 7005.0 << 8000.0 << true << false << 6870.0 << 1750.0;
    QTest::newRow("width 7006 lays out") << 7006.0 << 8000.0 << false << false << 6866.0 << 1750.0;
    // Likewise for height: 7450 is raised to 7455, giving 2955 / 2 = 1477.5, while 7451 gives
    // (7451 − 4500) / 2 = 1475.5.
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
    QCOMPARE(window.count(Window, Width), widthForced ? 1 : 0);
    QCOMPARE(window.count(Window, Height), heightForced ? 1 : 0);
    if (widthForced) {
        QCOMPARE(window.value(Window, Width), 7010.0);
        // Index 0 means the window width is the pass's very first assignment.
        QCOMPARE(window.firstIndex(Window, Width), 0); // before any width rule
    }
    if (heightForced) {
        QCOMPARE(window.value(Window, Height), 7455.0);
        // The height is restored before any list height is set, so no list is laid out for the
        // too-small height.
        QVERIFY(window.firstIndex(Window, Height) < window.firstIndex(FileList, Height));
    }
    QCOMPARE(window.value(FileList, Width), listWidth);
    QCOMPARE(window.value(FileList, Height), listHeight);
}

void TestLayoutPass::bothTooSmallRestoresWidthFirst()
{
    // Too small in both directions. The log shows the width restored first, each dimension set
    // exactly once, and the end state equal to a window laid out at 7010 × 7455.
    const FakeWindow window = laidOut(6000, 6000);
    QCOMPARE(window.log.first().control, Window);
    QCOMPARE(window.log.first().property, Width);
    QCOMPARE(window.log.first().value, 7010.0);
    QCOMPARE(window.count(Window, Width), 1);
    QCOMPARE(window.count(Window, Height), 1);
    // The further pass for the new width lays the width out before the
    // height is restored.
    QVERIFY(window.firstIndex(FileList, Width) < window.firstIndex(Window, Height));
    // Compares every seeded property, the window size included, not a sample.
    QCOMPARE(window.values(), laidOut(7010, 7455).values());
}

// Set to 7010 twips, a window of whole pixels holds 7005 and still counts as
// too small: the further pass sets the same width, which changes nothing and
// raises no pass, and no width rule runs.
void TestLayoutPass::windowKeepingItsPixelsEndsThePass()
{
    // The width is set twice, both times to 7010, and stays 7005. FileList's width is never set,
    // so it keeps its design value of 6855.
    const FakeWindow window = laidOut(6000, 8000, FakeWindow::WholePixels);
    QCOMPARE(window.value(Window, Width), 7005.0);
    QCOMPARE(window.count(Window, Width), 2);
    QCOMPARE(window.count(FileList, Width), 0);
    QCOMPARE(window.value(FileList, Width), 6855.0);
    // Rounded on setting: 1750 / 15 = 116.67 pixels, so 117 pixels, which is 1755.
    QCOMPARE(window.value(FileList, Height), 1755.0); // 3500 / 2, in whole pixels
}

void TestLayoutPass::valuesAreReadBackAsRounded_data()
{
    addValueColumns();
    // 7020 x 7455 twips is 468 x 497 pixels.
    QTest::newRow("List_Name.Width") << FileList << Width << 6885.0;
    // 7020 − 140 − 910 = 5970 is already 398 whole pixels.
    QTest::newRow("Text_preview.Width") << MaskEdit << Width << 5970.0;
    QTest::newRow("Label_dot.Left") << Dot << Left << 6015.0;
    QTest::newRow("Text_Type.Left") << ExtensionEdit << Left << 6270.0; // ends at 6885
    QTest::newRow("Cmd_ListeExp.Width") << ExportButton << Width << 5745.0;
    QTest::newRow("Cmd_Datei.Left") << OpenListButton << Left << 5790.0; // ends at 6885
    // 1477.5 / 15 = 98.5 pixels. std::round takes halves away from zero, giving 99 pixels, which
    // is 1485.
    QTest::newRow("List_Name.Height") << FileList << Height << 1485.0;
    QTest::newRow("Text_preview.Top") << MaskEdit << Top << 1545.0;
    QTest::newRow("Label_dot.Top") << Dot << Top << 1470.0;
    QTest::newRow("List_Preview.Top") << PreviewList << Top << 1890.0;
    QTest::newRow("Label1.Top") << HelpPanel << Top << 3420.0;
    QTest::newRow("Cmd_Umbenennen.Top") << RenameButton << Top << 4920.0;
    QTest::newRow("Cmd_Ende.Top") << EndButton << Top << 6690.0;
}

void TestLayoutPass::valuesAreReadBackAsRounded()
{
    QFETCH(Control, control);
    QFETCH(LayoutProperty, property);
    QFETCH(double, expected);
    QCOMPARE(laidOut(7020, 7455, FakeWindow::WholePixels).value(control, property), expected);
}

// The rows show listHeight as windowHeight − 4500 rounded half to even. 2955.5 goes to 2956,
// 2956.5 also goes to 2956, and 2956.4 goes to 2956.
void TestLayoutPass::listHeight_data()
{
    QTest::addColumn<double>("windowHeight");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("whole") << 7455.0 << qint64(2955);
    QTest::newRow("half rounds up to even") << 7455.5 << qint64(2956);
    QTest::newRow("half rounds down to even") << 7456.5 << qint64(2956);
    QTest::newRow("below half") << 7456.4 << qint64(2956);
    QTest::newRow("above half") << 7456.6 << qint64(2957);
    // 35500 exceeds 32767, so the result must not be squeezed into 16 signed bits.
    QTest::newRow("beyond 16 bits") << 40000.0 << qint64(35500);
}

void TestLayoutPass::listHeight()
{
    QFETCH(double, windowHeight);
    QFETCH(qint64, expected);
    QCOMPARE(LayoutPass::listHeight(windowHeight), expected);
}

// 7457 − 4500 = 2957 is odd, so each list gets 1478.5, and the controls placed from one list
// height carry the half twip.
void TestLayoutPass::oddListHeightGivesHalfTwips()
{
    const FakeWindow odd = laidOut(7010, 7457); // h = 2957
    QCOMPARE(odd.value(FileList, Height), 1478.5);
    QCOMPARE(odd.value(PreviewList, Height), 1478.5);
    QCOMPARE(odd.value(MaskEdit, Top), 1538.5);
    QCOMPARE(odd.value(PreviewList, Top), 1883.5);
    // The help panel follows the whole h: 2957 + 445 = 3402.
    QCOMPARE(odd.value(HelpPanel, Top), 3402.0); // the two halves make a whole again
}

void TestLayoutPass::veryTallWindow()
{
    // 100000 − 4500 = 95500, split into 47750 per list. The end button keeps its offset of 780
    // from the bottom: 6675 + (100000 − 7455) = 99220.
    const FakeWindow window = laidOut(7010, 100000);
    QCOMPARE(window.value(FileList, Height), 47750.0);
    QCOMPARE(window.value(PreviewList, Height), 47750.0);
    QCOMPARE(window.value(EndButton, Top), 99220.0);
}

// No application object is created, since FakeWindow needs no widgets.
QTEST_APPLESS_MAIN(TestLayoutPass)
#include "tst_layoutpass.moc"

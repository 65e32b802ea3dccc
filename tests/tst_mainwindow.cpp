// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filepicker.h"
#include "app/helpline.h"
#include "filetree.h"
#include "mainwindowfixture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

// Each test slot except controls, windowAndSeparator, helpPanelReadsOnAnyTheme and captionsFit
// works on the fixture's window. init() builds and shows that window before every slot, and
// cleanup() drops it afterwards, so no state carries from one slot to the next. The other four
// build their own unshown or shown MainWindow, so they can measure it before or apart from the
// layout pass.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void windowAndSeparator();
    void helpTexts_data();
    void helpTexts();
    void helpPanelAndDot();
    void helpPanelReadsOnAnyTheme_data();
    void helpPanelReadsOnAnyTheme();
    void captionsFit_data();
    void captionsFit();
    void designState();
    void tabOrder();
    void enterAndEscapeFireNoButton();
    void resetClearsListsAndExtension();
    void deleteTakesTheSelectedRowOff_data();
    void deleteTakesTheSelectedRowOff();
    void openKeysListWhatTheDialogChose_data();
    void openKeysListWhatTheDialogChose();
    void listMenusOfferTheKeys_data();
    void listMenusOfferTheKeys();
    void selectionFollowsFileList();
    void previewFollowsOnlyASelection();
    void scrollingFollowsBothWays();
    void listsShowTheSameRows_data();
    void listsShowTheSameRows();
    void endeClosesAtOnce();

private:
    // Hands the lookup to the fixture and casts to T; T defaults to QWidget for checks that need
    // nothing beyond the base class.
    template <typename T = QWidget> T *control(Control control) const
    {
        return m_app->control<T>(control);
    }
    void fill(int count);

    // Owned here so that cleanup() can destroy the window and everything the fixture set up around
    // it by resetting a single pointer.
    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
};

void TestMainWindow::init()
{
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    // The slot fails at once if the window never shows, because every check below relies on a
    // visible window that has the focus.
    QVERIFY(m_app->show());
}

void TestMainWindow::cleanup()
{
    // Destroys the window after each slot, whatever it left behind: rows, focus, a swapped picker
    // or an open menu.
    m_app.reset();
}

// Drops count made-up paths that need not exist. The numbers are padded to three digits, so
// fill(5) gives "/f/Bild 000.jpg" to "/f/Bild 004.jpg", and that text order matches the numeric
// order.
void TestMainWindow::fill(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(u"/f/Bild %1.jpg"_s.arg(i, 3, 10, QChar(u'0')));
    QVERIFY(m_app->drop(paths));
}

namespace {

// The help lines' captions; the blanks line their arrows up and are counted
// here as the design counts them.
QString helpText(Control line)
{
    switch (line) {
    case Control::HelpLine1:
        return u" /a#AnzStellen/e  -> Durchzählen ab 0, Anzahl Stellen 1..9"_s;
    case Control::HelpLine2:
        return u"/a+Zahl/e"_s + QString(13, u' ') +
               u"-> Durchzählen ab Zahl, z.B. zählen ab 12 mit drei Stellen -> Zahl = \"012\""_s;
    case Control::HelpLine3:
        return u" ?"_s + QString(26, u' ') + u"-> ein Zeichen übernehmen"_s;
    case Control::HelpLine4:
        return u" !"_s + QString(27, u' ') + u"-> ein Zeichen löschen"_s;
    default:
        return u" *"_s + QString(27, u' ') + u"-> restliche Zeichen übernehmen"_s;
    }
}

} // namespace

void TestMainWindow::controls_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("widgetClass");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("twips");
    // The name is also the row's tag, so a failure shows the design's object name, for example
    // "Cmd_Ende".
    const auto row = [](Control control, const QString &name, const char *widgetClass,
                        const QString &caption, const QString &toolTip, QRect twips) {
        QTest::newRow(qPrintable(name))
            << control << name << QByteArray(widgetClass) << caption << toolTip << twips;
    };
    // The export button and the open button share one tooltip, so both rows below take it from
    // this variable.
    const QString exportTip = u"Datei liste wird ausgegeben"_s;
    // The rectangles are in twips, as the design gives them; controls() divides by 15 to get
    // pixels, so 6855 wide becomes 457 px and 1230 high becomes 82 px.
    row(Control::FileList, u"List_Name"_s, "QListView", {}, u"Liste mit umzubenennenden Dateien"_s,
        QRect(0, 0, 6855, 1230));
    row(Control::MaskEdit, u"Text_preview"_s, "QLineEdit", {}, u"Eingabemaske"_s,
        QRect(0, 1320, 5775, 285));
    row(Control::ExtensionEdit, u"Text_Type"_s, "QLineEdit", {}, u"neue Endung"_s,
        QRect(6240, 1320, 615, 285));
    row(Control::PreviewList, u"List_Preview"_s, "QListView", {}, u"Vorschaufenster"_s,
        QRect(0, 1680, 6855, 1230));
    row(Control::RenameButton, u"Cmd_Umbenennen"_s, "QPushButton", u"Umbenennen"_s, {},
        QRect(0, 4560, 6855, 375));
    row(Control::ExportButton, u"Cmd_ListeExp"_s, "QPushButton", u"Liste exportieren"_s, exportTip,
        QRect(0, 4960, 5715, 375));
    row(Control::OpenListButton, u"Cmd_Datei"_s, "QPushButton", u"Öffne Datei"_s, exportTip,
        QRect(5760, 4960, 1095, 375));
    row(Control::ClearButton, u"Cmd_Reset"_s, "QPushButton", u"Felder löschen"_s, {},
        QRect(0, 5400, 6855, 375));
    row(Control::AboutButton, u"Cmd_Info"_s, "QPushButton", u"Info"_s, {},
        QRect(0, 6000, 6855, 375));
    row(Control::HelpPanel, u"Label1"_s, "QLabel", {}, {}, QRect(0, 3000, 6855, 1455));
    row(Control::EndButton, u"Cmd_Ende"_s, "QPushButton", u"Ende"_s, {}, QRect(0, 6480, 6855, 375));
    row(Control::Dot, u"Label_dot"_s, "QLabel", u"."_s, {}, QRect(5880, 1200, 255, 375));
    // Every help line sits 120 twips in from the panel's edge and is 6615 twips wide. Their tops
    // are 240 twips (16 px) apart, from 3120 down to 4080.
    const auto helpLine = [&](Control line, const QString &name, int top) {
        row(line, name, "QLabel", helpText(line), {}, QRect(120, top, 6615, 255));
    };
    helpLine(Control::HelpLine1, u"Label2"_s, 3120);
    helpLine(Control::HelpLine2, u"Label3"_s, 3360);
    helpLine(Control::HelpLine3, u"Label4"_s, 3600);
    helpLine(Control::HelpLine4, u"Label5"_s, 3840);
    helpLine(Control::HelpLine5, u"Label6"_s, 4080);
}

// Each control as its design gives it, before the layout pass moves
// anything: built on a window that has not been shown.
void TestMainWindow::controls()
{
    QFETCH(Control, control);
    QFETCH(QString, name);
    QFETCH(QByteArray, widgetClass);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QRect, twips);
    // A window of its own that is never shown, so the geometry is still exactly the design's,
    // before any layout pass or font change could move it.
    MainWindow window;
    QWidget *widget = window.control(control);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &window);
    QCOMPARE(widget->objectName(), name);
    QVERIFY(widget->inherits(widgetClass));
    // The lists and line edits have no caption in the design. Where the "text" property does not
    // exist, toString() of the invalid variant gives the empty string that those rows expect.
    QCOMPARE(widget->property("text").toString(), caption);
    QCOMPARE(widget->toolTip(), toolTip);
    // Screen readers get the same words that the tooltip shows, so the two must match.
    QCOMPARE(widget->accessibleDescription(), toolTip);
    // Fifteen twips per pixel, rounded to the nearest. For example 1320 becomes 88 and 285 becomes
    // 19.
    const auto px = [](int t) { return qRound(t / 15.0); };
    QCOMPARE(widget->geometry(),
             QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
}

void TestMainWindow::windowAndSeparator()
{
    MainWindow window;
    QCOMPARE(window.objectName(), u"Form1"_s);
    // Asking for the Window control returns the form itself rather than a child.
    QCOMPARE(window.control(Control::Window), &window);
    // 6885 twips become 459 px wide, and 6960 twips become 464 px high.
    QCOMPARE(window.size(), QSize(qRound(6885 / 15.0), qRound(6960 / 15.0)));
    auto *line = qobject_cast<QFrame *>(window.control(Control::Separator));
    QVERIFY(line);
    QCOMPARE(line->objectName(), u"Line2"_s);
    QCOMPARE(line->frameShape(), QFrame::HLine);
    // From (0, 5880) to (6840, 5880) twips, both ends drawn, along the middle
    // row of three.
    QCOMPARE(line->geometry(), QRect(0, 391, 457, 3));
}

void TestMainWindow::helpTexts_data()
{
    QTest::addColumn<Control>("line");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label2") << Control::HelpLine1 << helpText(Control::HelpLine1);
    QTest::newRow("Label3") << Control::HelpLine2 << helpText(Control::HelpLine2);
    QTest::newRow("Label4") << Control::HelpLine3 << helpText(Control::HelpLine3);
    QTest::newRow("Label5") << Control::HelpLine4 << helpText(Control::HelpLine4);
    QTest::newRow("Label6") << Control::HelpLine5 << helpText(Control::HelpLine5);
}

void TestMainWindow::helpTexts()
{
    QFETCH(Control, line);
    QFETCH(QString, caption);
    auto *label = control<QLabel>(line);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    // Plain text, so that a caption containing markup-like characters is shown as written and
    // never read as rich text.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->autoFillBackground(), false); // the panel shows through
    // Drawn in front of the panel.
    const QObjectList siblings = m_app->window()->children();
    // Among siblings the later child is painted on top. The label must therefore come after the
    // panel in the child list, or the panel's filled background would hide it.
    QVERIFY(siblings.indexOf(label) > siblings.indexOf(control(Control::HelpPanel)));
}

void TestMainWindow::helpPanelAndDot()
{
    auto *panel = control<QLabel>(Control::HelpPanel);
    // The panel fills its own background, while the help lines above it leave theirs unfilled.
    QVERIFY(panel->autoFillBackground());
    // The tooltip's own pair of colours, text and background.
    QCOMPARE(panel->palette().color(panel->backgroundRole()),
             qApp->palette().color(QPalette::ToolTipBase));
    for (const Control line : {Control::HelpLine1, Control::HelpLine2, Control::HelpLine3,
                               Control::HelpLine4, Control::HelpLine5}) {
        const QWidget *label = control(line);
        QCOMPARE(label->palette().color(label->foregroundRole()),
                 qApp->palette().color(QPalette::ToolTipText));
    }
    // The Box frame draws the outline round the help lines. helpPanelReadsOnAnyTheme samples the
    // background three pixels inside the panel, so that it reads past this outline.
    QCOMPARE(panel->frameShape(), QFrame::Box);

    const QFont dot = control(Control::Dot)->font();
    QCOMPARE(dot.family(), u"MS Sans Serif"_s);
    QCOMPARE(dot.pointSize(), 18);
    QVERIFY(dot.bold());
    // The dot between the mask box and the extension box is centred within its own narrow 17 px
    // label.
    QVERIFY(control<QLabel>(Control::Dot)->alignment() & Qt::AlignHCenter);
}

namespace {

// WCAG's relative luminance and contrast ratio: 4.5 is what normal text needs.
double luminance(QColor colour)
{
    // Turns one sRGB channel in 0..1 into linear light. Values at or below the threshold are
    // scaled straight, and the rest go through the power curve.
    const auto linear = [](float channel) {
        return channel <= 0.03928f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    // The 0.05 keeps the ratio finite for black. White against black gives (1 + 0.05) / (0 + 0.05)
    // = 21, the highest ratio possible, and any colour against itself gives 1.
    return (lighter + 0.05) / (darker + 0.05);
}

// A dark desktop palette whose tooltip pair is chosen by the caller. The test can then cover a
// dark theme both with light tooltips and with dark ones.
QPalette darkPalette(QColor toolTipBase, QColor toolTipText)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
    dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    dark.setColor(QPalette::ButtonText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::ToolTipBase, toolTipBase);
    dark.setColor(QPalette::ToolTipText, toolTipText);
    return dark;
}

} // namespace

void TestMainWindow::helpPanelReadsOnAnyTheme_data()
{
    QTest::addColumn<QPalette>("palette");
    // The light case gives only the button and window colours and leaves the tooltip pair to
    // QPalette's defaults.
    QTest::newRow("light") << QPalette(Qt::white, QColor(0xef, 0xef, 0xef));
    QTest::newRow("dark, with light tooltips") << darkPalette(QColor(0xff, 0xff, 0xdc), Qt::black);
    QTest::newRow("dark throughout")
        << darkPalette(QColor(0x31, 0x36, 0x3b), QColor(0xfc, 0xfc, 0xfc));
}

// The panel as the screen shows it: the help lines' ink against the panel's
// background, under the desktop's palette.
void TestMainWindow::helpPanelReadsOnAnyTheme()
{
    QFETCH(QPalette, palette);
    const QPalette desktop = QApplication::palette();
    // Set before the window is built, so that the panel and the labels take the palette they would
    // get from the desktop.
    QApplication::setPalette(palette);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window is grabbed while the test palette is still in force. The desktop's palette goes
    // back right after, before any check can fail.
    const QImage shown = window.grab().toImage();
    QApplication::setPalette(desktop);

    const QWidget *panel = window.control(Control::HelpPanel);
    // Three pixels in from the panel's top-left corner skips the frame's outline and lands on the
    // filled background.
    const QColor background = shown.pixelColor(panel->geometry().topLeft() + QPoint(3, 3));
    for (const Control line : {Control::HelpLine1, Control::HelpLine2, Control::HelpLine3,
                               Control::HelpLine4, Control::HelpLine5}) {
        const QRect area = window.control(line)->geometry();
        // Starting at 1, the ratio of a colour with itself. A line whose pixels all match the
        // background stays at 1 and fails the 4.5 check.
        double strongest = 1;
        // Every pixel of the line's rectangle is compared with the background. The strongest one
        // is the ink of the glyphs, since anti-aliased edges only come closer to the background.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                strongest = std::max(strongest, contrast(shown.pixelColor(x, y), background));
        }
        QVERIFY2(strongest >= 4.5,
                 qPrintable(
                     u"%1: contrast %2"_s.arg(design(line).objectName.toString()).arg(strongest)));
    }
}

// Each caption against its control at the design geometry, with the desktop's
// font (at a common desktop size) in each of the sans-serif families a Linux
// desktop usually has. The help lines stand whole, their arrows in one column.
void TestMainWindow::captionsFit_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<Control>("control");
    for (const QString &family : {u"DejaVu Sans"_s, u"Liberation Sans"_s, u"Noto Sans"_s}) {
        // Makes one row per family for each captioned control. The Dot is left out, and so is any
        // label whose caption is empty, such as the help panel.
        for (const ControlDesign &design : WindowDesign) {
            const bool captioned = design.kind == ControlKind::Button ||
                                   design.kind == ControlKind::HelpLine ||
                                   (design.kind == ControlKind::Label &&
                                    design.control != Control::Dot && !design.caption.isEmpty());
            if (captioned)
                QTest::addRow("%s, %s", qPrintable(family),
                              qPrintable(design.objectName.toString()))
                    << family << design.control;
        }
    }
}

void TestMainWindow::captionsFit()
{
    QFETCH(QString, family);
    QFETCH(Control, control);
    if (!QFontDatabase::families().contains(family))
        QSKIP("font family not installed");
    const QFont desktop = QApplication::font();
    // The application font is set just for the window's construction, so the window takes the
    // family at desktop size. It is put back at once so that the font does not leak into other
    // slots.
    QApplication::setFont(QFont(family, 11));
    MainWindow window;
    QApplication::setFont(desktop);

    const QWidget *widget = window.control(control);
    const QString caption = widget->property("text").toString();
    const QFontMetrics metrics = widget->fontMetrics();
    // What the caption needs at the widget's own metrics, before any padding. Each branch below
    // either adds the padding or shrinks the room to the contents rectangle.
    QSize needed(metrics.horizontalAdvance(caption), metrics.height());
    QSize room = widget->size();
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        // The style's padding around a button's text, measured on a text wide
        // enough for no style's minimum button width to count.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = caption;
        // With 1000 px of text, no style's minimum button width applies. Subtracting the same wide
        // size leaves only the padding, which is then added to what the caption needs.
        const QSize wide(1000, needed.height());
        needed +=
            button->style()->sizeFromContents(QStyle::CT_PushButton, &option, wide, button) - wide;
    } else if (const auto *line = qobject_cast<const HelpLine *>(widget)) {
        // The sign before the arrows' column, the arrow and the rest after it.
        room = widget->contentsRect().size();
        // The sign must end before the arrow column starts, or it would collide with the arrow.
        QVERIFY(metrics.horizontalAdvance(line->sign()) < line->arrowColumn());
        // The width needed is counted from the arrow column: the column itself plus the width of
        // the arrow and the explanation text.
        needed.setWidth(line->arrowColumn() + metrics.horizontalAdvance(line->explanation()));
        // All help lines must share one arrow column and one font, or their arrows would not line
        // up vertically.
        for (const HelpLine *other : window.findChildren<HelpLine *>()) {
            QCOMPARE(other->arrowColumn(), line->arrowColumn());
            QCOMPARE(other->font(), line->font());
        }
    } else {
        room = widget->contentsRect().size();
    }
    QVERIFY2(needed.height() <= room.height(), qPrintable(u"%1 high"_s.arg(needed.height())));
    QVERIFY2(needed.width() <= room.width(), qPrintable(u"%1 wide"_s.arg(needed.width())));
    // The desktop's family at the classic dialog size.
    QCOMPARE(QFontInfo(window.font()).family(), family);
    // The family follows the desktop's font, but the size is fixed at 8 points whatever size the
    // desktop uses; here it is 11.
    QCOMPARE(window.font().pointSize(), 8);
}

void TestMainWindow::designState()
{
    QCOMPARE(m_app->window()->windowTitle(), u"Taufwerk"_s);
    QVERIFY(!m_app->window()->windowIcon().isNull());
    // Every one of these six sizes must be present in the icon, from 16 to 256 pixels.
    QCOMPARE(m_app->window()->windowIcon().availableSizes(),
             (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    QCOMPARE(m_app->model()->rowCount(), 0);
    QVERIFY(m_app->maskEdit()->text().isEmpty());
    QVERIFY(m_app->extensionEdit()->text().isEmpty());
    // "Öffne Datei" starts disabled. tabOrder relies on this when it expects Tab to skip the
    // button.
    QVERIFY(!m_app->button(Control::OpenListButton)->isEnabled());
    // The file list has the focus on start, but with no current row. previewFollowsOnlyASelection
    // depends on that.
    QCOMPARE(QApplication::focusWidget(), m_app->fileList());
    QVERIFY(!m_app->fileList()->currentIndex().isValid());
}

// Tab goes through the controls in the order of the design; labels and the
// line take no focus, and the disabled "Öffne Datei" is skipped.
void TestMainWindow::tabOrder()
{
    QList<QWidget *> expected;
    for (const char *name : {"List_Name", "Text_preview", "Text_Type", "List_Preview",
                             "Cmd_Umbenennen", "Cmd_ListeExp", "Cmd_Reset", "Cmd_Info", "Cmd_Ende"})
        expected.append(m_app->window()->findChild<QWidget *>(QLatin1StringView(name)));
    QVERIFY(!expected.contains(nullptr));
    // Focus starts on the file list, so the first Tab reaches Text_preview. Moving the list to the
    // end makes the ninth Tab's expected stop the file list again, which proves the cycle closes.
    expected.append(expected.takeFirst()); // from the file list round to it again
    QList<QWidget *> visited;
    // One Tab for each expected stop. With nine stops the loop makes exactly one full turn.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);

    // Once enabled, the open button must come straight after the export button in the Tab order.
    m_app->button(Control::OpenListButton)->setEnabled(true);
    m_app->button(Control::ExportButton)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_app->button(Control::OpenListButton));
}

void TestMainWindow::enterAndEscapeFireNoButton()
{
    QList<QSignalSpy *> spies;
    // A spy on every push button, found at run time, so a new button is covered without changing
    // this test.
    for (QPushButton *button : m_app->window()->findChildren<QPushButton *>())
        spies.append(new QSignalSpy(button, &QPushButton::clicked));
    for (Control box :
         {Control::FileList, Control::MaskEdit, Control::ExtensionEdit, Control::PreviewList}) {
        QWidget *widget = control(box);
        widget->setFocus();
        // Return and Escape go to each input box in turn. Neither may act as a default or cancel
        // button, and Escape must not close the window either.
        QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClick(widget, Qt::Key_Escape);
    }
    QVERIFY(m_app->window()->isVisible());
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(spies);
}

void TestMainWindow::resetClearsListsAndExtension()
{
    fill(3);
    QLineEdit *mask = m_app->maskEdit();
    // The mask is set by hand so the test can show that the clear button leaves it as it was.
    mask->setText(u"Bild_/a#3/e"_s);
    // Enabled beforehand so the test can show that clearing does not disable the open button
    // again.
    m_app->button(Control::OpenListButton)->setEnabled(true);
    m_app->click(Control::ClearButton);
    QCOMPARE(m_app->model()->rowCount(), 0);
    QVERIFY(m_app->extensionEdit()->text().isEmpty());
    QCOMPARE(mask->text(), u"Bild_/a#3/e"_s);
    QVERIFY(m_app->button(Control::OpenListButton)->isEnabled());

    // A second click, now with nothing listed, must leave the window empty and cause no error.
    m_app->click(Control::ClearButton); // on an empty window
    QCOMPARE(m_app->model()->rowCount(), 0);
}

void TestMainWindow::deleteTakesTheSelectedRowOff_data()
{
    QTest::addColumn<int>("column"); // the list the row is selected in

    QTest::newRow("in the file list") << int(FileListModel::PathColumn);
    QTest::newRow("in the preview") << int(FileListModel::NewNameColumn);
}

// Delete takes the row off both lists and leaves the file where it is; the
// counters of the rows left follow the list's new order.
void TestMainWindow::deleteTakesTheSelectedRowOff()
{
    QFETCH(int, column);

    QTemporaryDir dir;
    const QStringList names = {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s};
    // Real files are needed here, because the test shows that Delete only takes the row off the
    // lists and leaves each file on disk as it was.
    QVERIFY(FileTree::make(dir.path(), names));
    QVERIFY(m_app->dropIn(dir.path(), names));
    // The mask is typed key by key, since the preview is worked out as keys go in. "/a#1/e" counts
    // from 0 with one digit and keeps the extension, so three rows show n0.txt, n1.txt and n2.txt.
    QTest::keyClicks(m_app->maskEdit(), u"n/a#1/e"_s);
    QListView *list =
        column == FileListModel::PathColumn ? m_app->fileList() : m_app->previewList();
    // Clicking the middle row of either list selects b.txt. The choice of column decides which
    // list has the focus when Delete is pressed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(m_app->model()->index(1, column)).center());
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(m_app->listedPaths(),
             TestSupport::nativePaths({dir.filePath(u"a.txt"_s), dir.filePath(u"c.txt"_s)}));
    // After b.txt is gone, c.txt moves up to row 1 and its counter with it, so it shows n1.txt
    // rather than n2.txt.
    QCOMPARE(m_app->previewRows(), (QStringList{u"n0.txt"_s, u"n1.txt"_s}));
    // The folder still holds all three files, each under its name as before.
    QCOMPARE(FileTree::list(dir.path()),
             (QStringList{u"a.txt=a.txt"_s, u"b.txt=b.txt"_s, u"c.txt=c.txt"_s}));

    // In the mask box, Delete edits the text and must not remove a row, so two rows remain.
    QTest::keyClick(m_app->maskEdit(), Qt::Key_Delete); // the box's own key
    QCOMPARE(m_app->model()->size(), 2);
}

namespace {

// Answers in place of the desktop's dialog, and notes what it was asked for.
class AnsweringPicker : public FilePicker {
public:
    // Given back unchanged on every call. An empty list stands for a cancelled dialog.
    QList<QUrl> answer;
    // One entry per call, so a test can check both how many times the dialog opened and what it
    // asked for each time.
    QList<Entries> asked;

    QList<QUrl> choose(QWidget *, Entries entries) override
    {
        asked.append(entries);
        return answer;
    }
};

} // namespace

void TestMainWindow::openKeysListWhatTheDialogChose_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("extension"); // as a drop proposes it

    // The two kinds of entry are kept as ints so they fit the data table's int column. The test
    // turns them back into Entries when it compares.
    const auto files = int(FilePicker::Entries::Files);
    const auto folder = int(FilePicker::Entries::Folder);
    // The dialog answers b.jpg before a.jpg. The test still expects the list in sorted order, and
    // the extension box filled with "jpg", as a drop of the same files would leave it.
    QTest::newRow("files") << QKeyCombination(Qt::ControlModifier, Qt::Key_O) << files
                           << QStringList{u"b.jpg"_s, u"a.jpg"_s} << u"jpg"_s;
    QTest::newRow("folder") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_O)
                            << folder << QStringList{u"Ordner"_s} << QString();
    // A cancelled dialog still counts as one request for files, but nothing is listed and the
    // extension box stays empty.
    QTest::newRow("cancelled") << QKeyCombination(Qt::ControlModifier, Qt::Key_O) << files
                               << QStringList() << QString();
}

// The keys open the desktop's dialog, and what it chose is listed as a drop
// of the same entries would list it.
void TestMainWindow::openKeysListWhatTheDialogChose()
{
    QFETCH(QKeyCombination, keys);
    QFETCH(int, asked);
    QFETCH(QStringList, chosen);
    QFETCH(QString, extension);

    QTemporaryDir dir;
    AnsweringPicker picker;
    QStringList paths;
    for (const QString &name : chosen) {
        paths.append(dir.filePath(name));
        picker.answer.append(QUrl::fromLocalFile(paths.last()));
    }
    // Sorted because the listing is expected in sorted order, whatever order the dialog returned.
    paths.sort();
    m_app->window()->setFilePicker(&picker);
    // The keys are sent to the mask box, not to a list, so the shortcut has to work from anywhere
    // in the window.
    QTest::keyClick(m_app->maskEdit(), keys.key(), keys.keyboardModifiers());
    QCOMPARE(picker.asked, QList<FilePicker::Entries>{FilePicker::Entries(asked)});
    QCOMPARE(m_app->listedPaths(), TestSupport::nativePaths(paths));
    QCOMPARE(m_app->extensionEdit()->text(), extension);
    // The picker lives on this slot's stack, so the window must drop its pointer before the slot
    // returns.
    m_app->window()->setFilePicker(nullptr);
}

namespace {

struct MenuEntry {
    QString text;
    QKeySequence keys;
    bool enabled;
    // A defaulted comparison lets QCOMPARE check whole lists of entries: text, keys and enabled
    // state together.
    friend bool operator==(const MenuEntry &, const MenuEntry &) = default;
};

// The entries of the menu a right click opens in the list, separators left out.
QList<MenuEntry> menuEntries(QListView *list)
{
    // Returns no entries at all when no menu opens, so the comparison with the expected list fails
    // instead of crashing.
    QMenu *menu = TestSupport::MainWindowFixture::openMenu(list);
    if (!menu)
        return {};
    QList<MenuEntry> entries;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            entries.append({action->text(), action->shortcut(), action->isEnabled()});
    }
    // The menu is closed, so that the next right click opens a fresh menu that reflects the
    // current state.
    menu->close();
    return entries;
}

// Chooses the entry of the menu a right click opens in the list.
bool chooseInMenu(QListView *list, const QString &text)
{
    QMenu *menu = TestSupport::MainWindowFixture::openMenu(list);
    // Fails, rather than crashing, when either the menu or the entry with this text is missing.
    QAction *entry = menu ? TestSupport::MainWindowFixture::menuEntry(menu, text) : nullptr;
    if (!entry)
        return false;
    TestSupport::MainWindowFixture::choose(menu, entry);
    return true;
}

} // namespace

void TestMainWindow::listMenusOfferTheKeys_data()
{
    QTest::addColumn<int>("column"); // the list right-clicked

    QTest::newRow("file list") << int(FileListModel::PathColumn);
    QTest::newRow("preview") << int(FileListModel::NewNameColumn);
}

// Each list's menu offers what the keys do, with their keys, each entry
// enabled only where it has something to do, and each doing what its key
// does.
void TestMainWindow::listMenusOfferTheKeys()
{
    QFETCH(int, column);
    QListView *list =
        column == FileListModel::PathColumn ? m_app->fileList() : m_app->previewList();
    // Undo is expected disabled in every case, since no renaming happens in this test. Only
    // removal and the jump to the next marked row depend on the list's state.
    const auto entries = [](bool remove, bool nextMark) {
        return QList<MenuEntry>{
            {u"Dateien hinzufügen …"_s, QKeySequence(Qt::CTRL | Qt::Key_O), true},
            {u"Ordner hinzufügen …"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), true},
            {u"Aus der Liste nehmen"_s, QKeySequence(Qt::Key_Delete), remove},
            {u"Nächste markierte Zeile"_s, QKeySequence(Qt::Key_F8), nextMark},
            {u"Letzte Umbenennung zurücknehmen"_s, QKeySequence(Qt::CTRL | Qt::Key_Z), false},
        };
    };
    // With the list empty, there is nothing to remove and nothing marked.
    QCOMPARE(menuEntries(list), entries(false, false));

    QTemporaryDir dir;
    AnsweringPicker picker;
    m_app->window()->setFilePicker(&picker);
    // Each answer is set just before its menu entry is chosen. The entries must open the same
    // dialogs as the keys do, first for files and then for the folder.
    picker.answer = {QUrl::fromLocalFile(dir.filePath(u"c.txt"_s))};
    // d/ is made as a folder, so that "Ordner hinzufügen" has a real folder to list.
    QVERIFY(FileTree::make(dir.path(), {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d/"_s}));
    QVERIFY(m_app->dropIn(dir.path(), {u"a.txt"_s, u"b.txt"_s}));
    QVERIFY(chooseInMenu(list, u"Dateien hinzufügen …"_s));
    picker.answer = {QUrl::fromLocalFile(dir.filePath(u"d"_s))};
    QVERIFY(chooseInMenu(list, u"Ordner hinzufügen …"_s));
    QCOMPARE(picker.asked,
             (QList<FilePicker::Entries>{FilePicker::Entries::Files, FilePicker::Entries::Folder}));
    m_app->window()->setFilePicker(nullptr);
    const QStringList listed = {dir.filePath(u"a.txt"_s), dir.filePath(u"b.txt"_s),
                                dir.filePath(u"c.txt"_s), dir.filePath(u"d"_s)};
    QCOMPARE(m_app->listedPaths(), TestSupport::nativePaths(listed));

    // Every row but the first wants the name the first takes.
    QTest::keyClicks(m_app->maskEdit(), u"x"_s);
    QVERIFY(m_app->waitForMarks());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(m_app->model()->index(0, column)).center());
    // With row 0 selected and rows marked, both the remove entry and the next-mark entry are now
    // enabled.
    QCOMPARE(menuEntries(list), entries(true, true));
    QVERIFY(chooseInMenu(list, u"Nächste markierte Zeile"_s));
    // Going from row 0, the next marked row is row 1: every row but the first wants the name "x".
    QCOMPARE(m_app->fileList()->currentIndex().row(), 1);
    QVERIFY(chooseInMenu(list, u"Aus der Liste nehmen"_s));
    // Row 1, b.txt, is taken off. a.txt, c.txt and d stay in their order.
    QCOMPARE(m_app->listedPaths(), TestSupport::nativePaths({listed[0], listed[2], listed[3]}));
}

void TestMainWindow::selectionFollowsFileList()
{
    fill(5);
    QListView *names = m_app->fileList();
    QListView *preview = m_app->previewList();
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualRect(names->model()->index(2, 0)).center());
    // A click in the file list moves the preview's current row to the same row.
    QCOMPARE(preview->currentIndex().row(), 2);
    QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(names->currentIndex().row(), 3);
    QCOMPARE(preview->currentIndex().row(), 3);
    // The preview selects its new-name column, column 1, not only its current row.
    QVERIFY(preview->selectionModel()->isSelected(preview->model()->index(3, 1)));

    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {},
                      preview->visualRect(preview->model()->index(0, 1)).center());
    QCOMPARE(preview->currentIndex().row(), 0);
    // A click in the preview moves only the preview; the file list stays on row 3.
    QCOMPARE(names->currentIndex().row(), 3); // one direction only
}

// The preview shows the file list's selection, and only that: the current row
// that Qt gives a list taking the focus is no selection.
void TestMainWindow::previewFollowsOnlyASelection()
{
    fill(5);
    QListView *names = m_app->fileList();
    QListView *preview = m_app->previewList();
    const auto previewSelection = [preview] {
        const QModelIndexList selected = preview->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.first().row();
    };
    // The focus goes to the mask box first, so the next call really moves it into the file list.
    // Qt then gives the list a current row without selecting anything.
    m_app->maskEdit()->setFocus();
    names->setFocus(Qt::OtherFocusReason);
    QVERIFY(names->hasFocus());
    QCOMPARE(previewSelection(), -1);

    control(Control::EndButton)->setFocus();
    // Tab from the last control wraps round to the file list. Arriving this way must not select a
    // row either.
    QTest::keyClick(control(Control::EndButton), Qt::Key_Tab);
    QVERIFY(names->hasFocus());
    QVERIFY(names->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(previewSelection(), -1);

    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualRect(names->model()->index(2, 0)).center());
    QCOMPARE(previewSelection(), 2);
    QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(previewSelection(), 3);
    // Home moves the selection to row 0, and the preview follows it there too.
    QTest::keyClick(names, Qt::Key_Home);
    QCOMPARE(previewSelection(), 0);
}

void TestMainWindow::scrollingFollowsBothWays()
{
    // 200 rows, so that both lists can scroll well past row 40.
    fill(200);
    QListView *names = m_app->fileList();
    QListView *preview = m_app->previewList();
    // Wait until both views have laid out their rows.
    QTRY_VERIFY(names->verticalScrollBar()->maximum() > 40);
    QTRY_COMPARE(preview->verticalScrollBar()->maximum(), names->verticalScrollBar()->maximum());
    names->verticalScrollBar()->setValue(40);
    QCOMPARE(preview->verticalScrollBar()->value(), 40);
    // The same value on both scroll bars must also put the same row at the top of each list.
    QCOMPARE(preview->indexAt(QPoint(2, 2)).row(), names->indexAt(QPoint(2, 2)).row());
    // This time the preview is scrolled, to show that the following works both ways.
    preview->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(names->verticalScrollBar()->value(), preview->verticalScrollBar()->value());
    QVERIFY(names->verticalScrollBar()->value() > 40);
}

// Paths wider than the file list, new names in a script whose fallback font
// is taller: both lists still show the same rows side by side, down to the
// last row.
void TestMainWindow::listsShowTheSameRows_data()
{
    QTest::addColumn<QString>("mask");
    QTest::newRow("long paths") << QString();
    QTest::newRow("taller script in the preview") << u"ภาพ_*"_s;
}

void TestMainWindow::listsShowTheSameRows()
{
    QFETCH(QString, mask);
    QStringList paths;
    // 80 x characters make each path wider than the file list, which adds a horizontal scroll bar
    // that the preview does not have.
    const QString folder = u"/home/anna/Bilder/"_s + QString(80, u'x') + u"/Urlaub 2026/"_s;
    // Sixty rows, numbered to four digits, IMG_0000 to IMG_0059, enough for both lists to scroll.
    for (int i = 0; i < 60; ++i)
        paths.append(folder + u"IMG_%1.jpg"_s.arg(i, 4, 10, QChar(u'0')));
    QVERIFY(m_app->drop(paths));
    if (!mask.isEmpty()) {
        QLineEdit *maskBox = m_app->maskEdit();
        maskBox->setText(mask);
        // setText alone does not update the preview; the release of the End key does, as when
        // typing.
        QTest::keyClick(maskBox, Qt::Key_End); // the key release shows the new names
    }
    QListView *names = m_app->fileList();
    QListView *preview = m_app->previewList();
    QTRY_VERIFY(names->horizontalScrollBar()->maximum() > 0); // the paths are wider
    QTRY_VERIFY(names->verticalScrollBar()->maximum() > 0);

    // The row at the top and the row at the bottom of each list.
    const auto shown = [](const QListView *list) {
        // The last pixel row of the viewport, to find the row at the bottom edge.
        const int bottom = list->viewport()->height() - 1;
        return std::pair(list->indexAt(QPoint(2, 2)).row(), list->indexAt(QPoint(2, bottom)).row());
    };
    const auto wholeRowShown = [](const QListView *list, const QModelIndex &row) {
        const QRect shownAt = list->visualRect(row);
        return shownAt.top() >= 0 && shownAt.bottom() < list->viewport()->height();
    };
    // Row 59 is the last row. Both lists must show it whole at the bottom, even though the file
    // list has a scroll bar at its foot and the Thai names may be taller.
    const QModelIndex last = names->model()->index(59, 0);
    // The scrolling is done once from each list in turn. The other list has to end up with the
    // same top and bottom rows both times.
    for (QListView *scrolled : {names, preview}) {
        scrolled->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(shown(preview), shown(names));
        QVERIFY(wholeRowShown(names, last));
        QVERIFY(wholeRowShown(preview, last.siblingAtColumn(FileListModel::NewNameColumn)));
        scrolled->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(shown(preview), shown(names));
        QCOMPARE(shown(preview).first, 0);
    }
}

void TestMainWindow::endeClosesAtOnce()
{
    // Two rows are listed, so that closing with something still in the list asks nothing.
    fill(2);
    m_app->click(Control::EndButton);
    // The fixture's window pointer becomes null once the window has closed and been deleted. Until
    // then QTRY keeps waiting.
    QTRY_VERIFY(!m_app->window()); // closed and discarded
    QVERIFY(m_app->prompt().asked.isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

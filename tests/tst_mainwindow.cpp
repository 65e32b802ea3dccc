#include "app/filelistmodel.h"
#include "app/form1.h"
#include "testsupport.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void helpTexts_data();
    void helpTexts();
    void helpPanelAndDot();
    void captionsFit_data();
    void captionsFit();
    void designState();
    void tabOrder();
    void enterAndEscapeFireNoButton();
    void resetClearsListsAndExtension();
    void selectionFollowsFileList();
    void previewFollowsOnlyASelection();
    void scrollingFollowsBothWays();
    void listsShowTheSameRows_data();
    void listsShowTheSameRows();
    void endeClosesAtOnce();

private:
    template <typename T = QWidget> T *control(const QString &name) const
    {
        return m_form->findChild<T *>(name);
    }
    void fill(int count);

    QPointer<Form1> m_form;
};

void TestMainWindow::init()
{
    m_form = new Form1;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestMainWindow::cleanup()
{
    delete m_form;
}

void TestMainWindow::fill(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(u"/f/Bild %1.jpg"_s.arg(i, 3, 10, QChar(u'0')));
    QVERIFY(TestSupport::dropPaths(control(u"List_Name"_s), paths));
}

void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("twips");

    const QString exportTip = u"Datei liste wird ausgegeben"_s;
    const auto row = [](const QString &name, const char *kind, const QString &text,
                        const QString &tip, QRect twips) {
        QTest::newRow(qPrintable(name))
            << name << QString::fromLatin1(kind) << text << tip << twips;
    };
    row(u"List_Name"_s, "QListView", QString(), u"Liste mit umzubenennenden Dateien"_s,
        {0, 0, 6855, 1230});
    row(u"Text_preview"_s, "QLineEdit", QString(), u"Eingabemaske"_s, {0, 1320, 5775, 285});
    row(u"Text_Type"_s, "QLineEdit", QString(), u"neue Endung"_s, {6240, 1320, 615, 285});
    row(u"List_Preview"_s, "QListView", QString(), u"Vorschaufenster"_s, {0, 1680, 6855, 1230});
    row(u"Cmd_Umbenennen"_s, "QPushButton", u"Umbenennen"_s, QString(), {0, 4560, 6855, 375});
    row(u"Cmd_ListeExp"_s, "QPushButton", u"Liste exportieren"_s, exportTip, {0, 4960, 5715, 375});
    row(u"Cmd_Datei"_s, "QPushButton", u"Öffne Datei"_s, exportTip, {5760, 4960, 1095, 375});
    row(u"Cmd_Reset"_s, "QPushButton", u"Felder löschen"_s, QString(), {0, 5400, 6855, 375});
    row(u"Cmd_Info"_s, "QPushButton", u"Info"_s, QString(), {0, 6000, 6855, 375});
    row(u"Label1"_s, "QLabel", QString(), QString(), {0, 3000, 6855, 1455});
    row(u"Cmd_Ende"_s, "QPushButton", u"Ende"_s, QString(), {0, 6480, 6855, 375});
    row(u"Label_dot"_s, "QLabel", u"."_s, QString(), {5880, 1200, 255, 375});
}

// The design geometry, before the layout pass moves anything: built on a
// window that has not been shown.
void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QRect, twips);

    Form1 design;
    QWidget *widget = design.findChild<QWidget *>(name);
    QVERIFY(widget);
    QVERIFY(widget->inherits(qPrintable(kind)));
    QString shown = widget->property("text").toString();
    QCOMPARE(shown, text);
    QCOMPARE(widget->toolTip(), toolTip);
    QCOMPARE(widget->accessibleDescription(), toolTip);
    const auto px = [](int t) { return qRound(t / 15.0); };
    QCOMPARE(widget->geometry(),
             QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
}

void TestMainWindow::helpTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label2") << u"Label2"_s
                            << u" /a#AnzStellen/e  -> Durchzählen ab 0, Anzahl Stellen 1..9"_s;
    QTest::newRow("Label3")
        << u"Label3"_s
        << u"/a+Zahl/e"_s + QString(13, u' ') +
               u"-> Durchzählen ab Zahl, z.B. zählen ab 12 mit drei Stellen -> Zahl = \"012\""_s;
    QTest::newRow("Label4") << u"Label4"_s
                            << u" ?"_s + QString(26, u' ') + u"-> ein Zeichen übernehmen"_s;
    QTest::newRow("Label5") << u"Label5"_s
                            << u" !"_s + QString(27, u' ') + u"-> ein Zeichen löschen"_s;
    QTest::newRow("Label6") << u"Label6"_s
                            << u" *"_s + QString(27, u' ') + u"-> restliche Zeichen übernehmen"_s;
}

void TestMainWindow::helpTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    auto *label = control<QLabel>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->autoFillBackground(), false); // the panel shows through
    // Drawn in front of the panel.
    const QObjectList siblings = m_form->children();
    QVERIFY(siblings.indexOf(label) > siblings.indexOf(control(u"Label1"_s)));
}

void TestMainWindow::helpPanelAndDot()
{
    auto *panel = control<QLabel>(u"Label1"_s);
    QVERIFY(panel->autoFillBackground());
    QCOMPARE(panel->palette().color(QPalette::Window),
             qApp->palette().color(QPalette::ToolTipBase));
    QCOMPARE(panel->palette().color(QPalette::WindowText),
             qApp->palette().color(QPalette::WindowText));
    QCOMPARE(panel->frameShape(), QFrame::Box);

    const QFont dot = control(u"Label_dot"_s)->font();
    QCOMPARE(dot.family(), u"MS Sans Serif"_s);
    QCOMPARE(dot.pointSize(), 18);
    QVERIFY(dot.bold());
    QVERIFY(control<QLabel>(u"Label_dot"_s)->alignment() & Qt::AlignHCenter);
}

// Each caption against its control at the design geometry, with the desktop's
// font (at a common desktop size) in each of the sans-serif families a Linux
// desktop usually has. Label3 is cut by its design width on purpose.
void TestMainWindow::captionsFit_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("name");
    for (const QString &family : {u"DejaVu Sans"_s, u"Liberation Sans"_s, u"Noto Sans"_s}) {
        for (const char *name :
             {"Cmd_Umbenennen", "Cmd_ListeExp", "Cmd_Datei", "Cmd_Reset", "Cmd_Info", "Cmd_Ende",
              "Label2", "Label3", "Label4", "Label5", "Label6"})
            QTest::addRow("%s, %s", qPrintable(family), name)
                << family << QString::fromLatin1(name);
    }
}

void TestMainWindow::captionsFit()
{
    QFETCH(QString, family);
    QFETCH(QString, name);
    if (!QFontDatabase::families().contains(family))
        QSKIP("font family not installed");
    const QFont desktop = QApplication::font();
    QApplication::setFont(QFont(family, 11));
    Form1 design;
    QApplication::setFont(desktop);

    const QWidget *control = design.findChild<QWidget *>(name);
    const QString caption = control->property("text").toString();
    const QFontMetrics metrics = control->fontMetrics();
    QSize needed(metrics.horizontalAdvance(caption), metrics.height());
    QSize room = control->size();
    if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        // The style's padding around a button's text, measured on a text wide
        // enough for no style's minimum button width to count.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = caption;
        const QSize wide(1000, needed.height());
        needed +=
            button->style()->sizeFromContents(QStyle::CT_PushButton, &option, wide, button) - wide;
    } else {
        room = control->contentsRect().size();
    }
    QVERIFY2(needed.height() <= room.height(), qPrintable(u"%1 high"_s.arg(needed.height())));
    if (name != u"Label3"_s)
        QVERIFY2(needed.width() <= room.width(), qPrintable(u"%1 wide"_s.arg(needed.width())));
    // The desktop's family at the classic dialog size.
    QCOMPARE(QFontInfo(design.font()).family(), family);
    QCOMPARE(design.font().pointSize(), 8);
}

void TestMainWindow::designState()
{
    QCOMPARE(m_form->windowTitle(), u"Taufwerk"_s);
    QVERIFY(!m_form->windowIcon().isNull());
    QCOMPARE(m_form->fileList()->rowCount(), 0);
    QVERIFY(control<QLineEdit>(u"Text_preview"_s)->text().isEmpty());
    QVERIFY(control<QLineEdit>(u"Text_Type"_s)->text().isEmpty());
    QVERIFY(!control(u"Cmd_Datei"_s)->isEnabled());
    QCOMPARE(QApplication::focusWidget(), control(u"List_Name"_s));
    QVERIFY(!control<QListView>(u"List_Name"_s)->currentIndex().isValid());
}

void TestMainWindow::tabOrder()
{
    const QStringList expected = {u"Text_preview"_s,   u"Text_Type"_s,    u"List_Preview"_s,
                                  u"Cmd_Umbenennen"_s, u"Cmd_ListeExp"_s, u"Cmd_Reset"_s,
                                  u"Cmd_Info"_s,       u"Cmd_Ende"_s,     u"List_Name"_s};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, expected); // the disabled "Öffne Datei" is skipped

    control(u"Cmd_Datei"_s)->setEnabled(true);
    control(u"Cmd_ListeExp"_s)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Cmd_Datei"_s);
}

void TestMainWindow::enterAndEscapeFireNoButton()
{
    QList<QSignalSpy *> spies;
    for (QPushButton *button : m_form->findChildren<QPushButton *>())
        spies.append(new QSignalSpy(button, &QPushButton::clicked));
    for (const char *name : {"List_Name", "Text_preview", "Text_Type", "List_Preview"}) {
        QWidget *widget = control(QLatin1StringView(name));
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClick(widget, Qt::Key_Escape);
    }
    QVERIFY(m_form->isVisible());
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(spies);
}

void TestMainWindow::resetClearsListsAndExtension()
{
    fill(3);
    auto *mask = control<QLineEdit>(u"Text_preview"_s);
    mask->setText(u"Bild_/a#3/e"_s);
    control(u"Cmd_Datei"_s)->setEnabled(true);
    QTest::mouseClick(control(u"Cmd_Reset"_s), Qt::LeftButton);
    QCOMPARE(m_form->fileList()->rowCount(), 0);
    QVERIFY(control<QLineEdit>(u"Text_Type"_s)->text().isEmpty());
    QCOMPARE(mask->text(), u"Bild_/a#3/e"_s);
    QVERIFY(control(u"Cmd_Datei"_s)->isEnabled());

    QTest::mouseClick(control(u"Cmd_Reset"_s), Qt::LeftButton); // on an empty window
    QCOMPARE(m_form->fileList()->rowCount(), 0);
}

void TestMainWindow::selectionFollowsFileList()
{
    fill(5);
    auto *names = control<QListView>(u"List_Name"_s);
    auto *preview = control<QListView>(u"List_Preview"_s);
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualRect(names->model()->index(2, 0)).center());
    QCOMPARE(preview->currentIndex().row(), 2);
    QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(names->currentIndex().row(), 3);
    QCOMPARE(preview->currentIndex().row(), 3);
    QVERIFY(preview->selectionModel()->isSelected(preview->model()->index(3, 1)));

    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {},
                      preview->visualRect(preview->model()->index(0, 1)).center());
    QCOMPARE(preview->currentIndex().row(), 0);
    QCOMPARE(names->currentIndex().row(), 3); // one direction only
}

// The preview shows the file list's selection, and only that: the current row
// that Qt gives a list taking the focus is no selection.
void TestMainWindow::previewFollowsOnlyASelection()
{
    fill(5);
    auto *names = control<QListView>(u"List_Name"_s);
    auto *preview = control<QListView>(u"List_Preview"_s);
    const auto previewSelection = [preview] {
        const QModelIndexList selected = preview->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.first().row();
    };
    control(u"Text_preview"_s)->setFocus();
    names->setFocus(Qt::OtherFocusReason);
    QVERIFY(names->hasFocus());
    QCOMPARE(previewSelection(), -1);

    control(u"Cmd_Ende"_s)->setFocus();
    QTest::keyClick(control(u"Cmd_Ende"_s), Qt::Key_Tab);
    QVERIFY(names->hasFocus());
    QVERIFY(names->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(previewSelection(), -1);

    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualRect(names->model()->index(2, 0)).center());
    QCOMPARE(previewSelection(), 2);
    QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(previewSelection(), 3);
    QTest::keyClick(names, Qt::Key_Home);
    QCOMPARE(previewSelection(), 0);
}

void TestMainWindow::scrollingFollowsBothWays()
{
    fill(200);
    auto *names = control<QListView>(u"List_Name"_s);
    auto *preview = control<QListView>(u"List_Preview"_s);
    // Wait until both views have laid out their rows.
    QTRY_VERIFY(names->verticalScrollBar()->maximum() > 40);
    QTRY_COMPARE(preview->verticalScrollBar()->maximum(), names->verticalScrollBar()->maximum());
    names->verticalScrollBar()->setValue(40);
    QCOMPARE(preview->verticalScrollBar()->value(), 40);
    QCOMPARE(preview->indexAt(QPoint(2, 2)).row(), names->indexAt(QPoint(2, 2)).row());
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
    const QString folder = u"/home/anna/Bilder/"_s + QString(80, u'x') + u"/Urlaub 2026/"_s;
    for (int i = 0; i < 60; ++i)
        paths.append(folder + u"IMG_%1.jpg"_s.arg(i, 4, 10, QChar(u'0')));
    QVERIFY(TestSupport::dropPaths(control(u"List_Name"_s), paths));
    if (!mask.isEmpty()) {
        auto *maskBox = control<QLineEdit>(u"Text_preview"_s);
        maskBox->setText(mask);
        QTest::keyClick(maskBox, Qt::Key_End); // the key release shows the new names
    }
    auto *names = control<QListView>(u"List_Name"_s);
    auto *preview = control<QListView>(u"List_Preview"_s);
    QTRY_VERIFY(names->horizontalScrollBar()->maximum() > 0); // the paths are wider
    QTRY_VERIFY(names->verticalScrollBar()->maximum() > 0);

    // The row at the top and the row at the bottom of each list.
    const auto shown = [](const QListView *list) {
        const int bottom = list->viewport()->height() - 1;
        return std::pair(list->indexAt(QPoint(2, 2)).row(), list->indexAt(QPoint(2, bottom)).row());
    };
    const auto wholeRowShown = [](const QListView *list, const QModelIndex &row) {
        const QRect shownAt = list->visualRect(row);
        return shownAt.top() >= 0 && shownAt.bottom() < list->viewport()->height();
    };
    const QModelIndex last = names->model()->index(59, 0);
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
    fill(2);
    TestSupport::RecordingMessageBox box;
    m_form->setMessageBox(&box);
    QTest::mouseClick(control(u"Cmd_Ende"_s), Qt::LeftButton);
    QTRY_VERIFY(m_form.isNull()); // closed and discarded
    QVERIFY(box.asked.isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/aboutdialog.h"
#include "about/versioncaptions.h"
#include "mainwindowfixture.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// Checks the about dialog in three ways: the caption functions alone; a dialog built directly, for
// layout, fonts, stacking and logo; and the dialog opened by clicking Info in a real main window,
// for how it opens, closes and outlives that window.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
    void cleanup();
    void loadSetsCaptions_data();
    void loadSetsCaptions();
    void window();
    void labels_data();
    void labels();
    void stackingOrder();
    void logo();
    void oneDialogAfterTwoClicks();
    void characterKeysClose_data();
    void characterKeysClose();
    void otherKeysAndClicksKeepItOpen_data();
    void otherKeysAndClicksKeepItOpen();
    void programRunsOnWhileDialogOpen();

private:
    AboutDialog *openFromMainWindow();
    static QList<AboutDialog *> dialogs();

    // Set by openFromMainWindow and reset in cleanup; it stays null in tests that build the dialog
    // directly.
    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
};

// The revision is padded to three digits but never cut: 5 gives "005" and 1234 stays "1234". The
// minor number is not padded, so 12 and 10 give "12.10".
void TestAbout::captions_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::newRow("1.0.0.16") << 1 << 0 << 16 << u"Version : 1.0"_s << u"Build      : 016"_s;
    QTest::newRow("revision 5") << 1 << 0 << 5 << u"Version : 1.0"_s << u"Build      : 005"_s;
    QTest::newRow("revision 0") << 1 << 0 << 0 << u"Version : 1.0"_s << u"Build      : 000"_s;
    QTest::newRow("revision 1234")
        << 1 << 0 << 1234 << u"Version : 1.0"_s << u"Build      : 1234"_s;
    QTest::newRow("two-digit minor")
        << 12 << 10 << 100 << u"Version : 12.10"_s << u"Build      : 100"_s;
}

void TestAbout::captions()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, version);
    QFETCH(QString, build);
    QCOMPARE(versionCaption(major, minor), version);
    QCOMPARE(buildCaption(revision), build);
}

// The dialog has no parent (window() checks this), so deleting the fixture's window would leave it
// behind. Deleting every dialog here keeps one test's dialog out of the next test.
void TestAbout::cleanup()
{
    qDeleteAll(dialogs());
    m_app.reset();
}

// Searches the top-level widgets because the dialog, having no parent, is not a child of the main
// window.
QList<AboutDialog *> TestAbout::dialogs()
{
    QList<AboutDialog *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *info = qobject_cast<AboutDialog *>(widget))
            found.append(info);
    }
    return found;
}

// The dialog as the user gets it: "Info" clicked in a real main window.
AboutDialog *TestAbout::openFromMainWindow()
{
    // Assigning a new fixture deletes any earlier one together with its window.
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    if (!m_app->show())
        return nullptr;
    // Exactly one dialog must exist after the click; none, or two, makes this return null so that
    // the caller's QVERIFY fails.
    m_app->click(Control::AboutButton);
    const QList<AboutDialog *> open = dialogs();
    if (open.size() != 1 || !QTest::qWaitForWindowActive(open.first()))
        return nullptr;
    return open.first();
}

// The Version and Build rows match captions() for 1, 0 and revision 16.
void TestAbout::loadSetsCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label2") << u"Label2"_s << u"Taufwerk"_s;
    QTest::newRow("lblSoftwareName") << u"lblSoftwareName"_s << u"Taufwerk"_s;
    QTest::newRow("lblSoftwareText")
        << u"lblSoftwareText"_s << u"Einfaches Umbenennungs Programm"_s;
    QTest::newRow("lblSoftwareVersion") << u"lblSoftwareVersion"_s << u"Version : 1.0"_s;
    QTest::newRow("lblSoftwareDate") << u"lblSoftwareDate"_s << u"Datum   : Dezember 2006"_s;
    QTest::newRow("lblBuildNo") << u"lblBuildNo"_s << u"Build      : 016"_s;
    QTest::newRow("lbl0_0") << u"lbl0_0"_s << u"Design by:"_s;
    QTest::newRow("lbl0_1") << u"lbl0_1"_s << u"taufwerk.test"_s;
    QTest::newRow("Label1") << u"Label1"_s << u"Zum Verlassen eine Taste drücken !"_s;
}

void TestAbout::loadSetsCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    AboutDialog *info = openFromMainWindow();
    QVERIFY(info);
    auto *label = info->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
}

void TestAbout::window()
{
    AboutDialog *info = openFromMainWindow();
    QVERIFY(info);
    QVERIFY(!info->parent());
    QVERIFY(!info->isModal());
    QVERIFY(!QApplication::activeModalWidget()); // the main window stays usable
    QCOMPARE(info->windowTitle(), QString());
    QVERIFY(info->windowIcon().isNull());
    // Twips become pixels at 15 per pixel: 7380 / 15 = 492 and 3015 / 15 = 201, so the client area
    // is 492 x 201.
    const QSize client(qRound(7380 / 15.0), qRound(3015 / 15.0));
    QCOMPARE(info->size(), client);
    QCOMPARE(info->minimumSize(), client); // not resizable
    QCOMPARE(info->maximumSize(), client);
    QVERIFY(!(info->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // The dialog's background is the application's Dark colour, not its usual Window colour.
    QCOMPARE(info->palette().color(QPalette::Window), qApp->palette().color(QPalette::Dark));
    // Frame1 at (150, 60), 7080 x 2475 twips.
    const auto *frame = info->findChild<QFrame *>(u"Frame1"_s);
    QVERIFY(frame);
    QCOMPARE(frame->parent(), info);
    // The twips above divided by 15: 150 gives 10, 60 gives 4, 7080 gives 472 and 2475 gives 165.
    QCOMPARE(frame->geometry(), QRect(10, 4, 472, 165));
    const QPoint centre = info->screen()->availableGeometry().center();
    // Centred on the screen's available area, with up to two pixels of rounding allowed in the
    // Manhattan distance.
    QVERIFY((info->frameGeometry().center() - centre).manhattanLength() <= 2);
}

void TestAbout::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("twips"); // an empty size: the label sizes to its text
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour"); // invalid: the default text colour
    QTest::addColumn<int>("alignment");

    // Both alignments include AlignTop; they are stored as int so that the column compares plain
    // numbers.
    const int left = Qt::AlignLeft | Qt::AlignTop;
    const int centre = Qt::AlignHCenter | Qt::AlignTop;
    const QString frame = u"Frame1"_s;
    // Label2 has lblSoftwareName's font but lies 40 twips further up and left (13 px against 16
    // px) and is white; stackingOrder checks that it lies in front.
    QTest::newRow("Label2") << u"Label2"_s << frame << QRect(200, 200, 0, 0)
                            << u"Microsoft Sans Serif"_s << 27.75 << true << QColor(Qt::white)
                            << left;
    QTest::newRow("lbl0_1") << u"lbl0_1"_s << frame << QRect(4800, 840, 0, 0) << u"Arial"_s << 14.25
                            << false << QColor(0, 0, 255) << centre;
    QTest::newRow("lblBuildNo") << u"lblBuildNo"_s << frame << QRect(240, 2040, 0, 0) << u"Arial"_s
                                << 12.0 << false << QColor() << left;
    QTest::newRow("lblSoftwareText") << u"lblSoftwareText"_s << frame << QRect(240, 840, 4575, 375)
                                     << u"Arial"_s << 12.0 << false << QColor() << left;
    QTest::newRow("lbl0_0") << u"lbl0_0"_s << frame << QRect(3240, 1440, 0, 0) << u"Arial"_s << 8.25
                            << false << QColor() << left;
    QTest::newRow("lblSoftwareDate") << u"lblSoftwareDate"_s << frame << QRect(240, 1680, 0, 0)
                                     << u"Arial"_s << 12.0 << false << QColor() << left;
    QTest::newRow("lblSoftwareVersion")
        << u"lblSoftwareVersion"_s << frame << QRect(240, 1320, 0, 0) << u"Arial"_s << 12.0 << false
        << QColor() << left;
    QTest::newRow("lblSoftwareName")
        << u"lblSoftwareName"_s << frame << QRect(240, 240, 0, 0) << u"Microsoft Sans Serif"_s
        << 27.75 << true << QColor() << left;
    // Label1 lies on the dialog itself, whose object name is Info, and not on the frame. Its 2640
    // twips are 176 px, below the frame's bottom edge at 4 + 165 = 169.
    QTest::newRow("Label1") << u"Label1"_s << u"Info"_s << QRect(240, 2640, 6975, 255)
                            << u"MS Sans Serif"_s << 9.75 << true << QColor() << centre;
}

void TestAbout::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, twips);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QFETCH(int, alignment);

    AboutDialog info;
    auto *label = info.findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->parent()->objectName(), parent);
    // Rounds to the nearest pixel: lblSoftwareText's 4575 x 375 twips become 305 x 25.
    const auto px = [](int t) { return qRound(t / 15.0); };
    QCOMPARE(label->pos(), QPoint(px(twips.x()), px(twips.y())));
    // An empty twips size means the label must be exactly its size hint; otherwise the converted
    // fixed size applies.
    const QSize size =
        twips.isEmpty() ? label->sizeHint() : QSize(px(twips.width()), px(twips.height()));
    QCOMPARE(label->size(), size);
    QCOMPARE(label->font().family(), family);
    // A SansSerif style hint means a sans-serif font is substituted where the named family is
    // missing.
    QCOMPARE(label->font().styleHint(), QFont::SansSerif);
    QCOMPARE(label->font().pointSizeF(), points);
    QCOMPARE(label->font().bold(), bold);
    QVERIFY(!label->font().italic() && !label->font().underline() && !label->font().strikeOut());
    // An invalid colour in the row stands for the application palette's WindowText.
    const QColor text = colour.isValid() ? colour : qApp->palette().color(QPalette::WindowText);
    QCOMPARE(label->palette().color(QPalette::WindowText), text);
    QVERIFY(!label->autoFillBackground()); // transparent
    QCOMPARE(int(label->alignment()), alignment);
}

// Where two controls overlap, the one that should lie in front is the one
// hit at that point.
void TestAbout::stackingOrder()
{
    AboutDialog info;
    const QWidget *frame = info.findChild<QWidget *>(u"Frame1"_s);
    const auto front = [&](const char *name) {
        const QWidget *control = frame->findChild<QWidget *>(QLatin1StringView(name));
        // childAt gives the topmost child at the point, so the name returned is the control that
        // lies in front there.
        return frame->childAt(control->geometry().center())->objectName();
    };
    QCOMPARE(front("lblSoftwareName"), u"Label2"_s); // white name over its shadow
    QCOMPARE(front("lbl0_0"), u"lbl0_0"_s);          // "Design by:" over the logo's corner
    // Shows that lbl0_0's centre really lies on the logo, so lbl0_0 winning above is a real
    // overlap and not an empty spot.
    const QWidget *logo = frame->findChild<QWidget *>(u"img1"_s);
    QVERIFY(
        logo->geometry().contains(frame->findChild<QWidget *>(u"lbl0_0"_s)->geometry().center()));

    // Sibling widgets are painted in the order children() lists them, so a later name lies in
    // front of an earlier one.
    QStringList backToFront;
    for (const QObject *child : frame->children())
        backToFront.append(child->objectName());
    QCOMPARE(backToFront, QStringList({u"img1"_s, u"lblSoftwareName"_s, u"lblSoftwareVersion"_s,
                                       u"lblSoftwareDate"_s, u"lbl0_0"_s, u"lblSoftwareText"_s,
                                       u"lblBuildNo"_s, u"lbl0_1"_s, u"Label2"_s}));
}

void TestAbout::logo()
{
    AboutDialog info;
    auto *img1 = info.findChild<QLabel *>(u"img1"_s);
    QVERIFY(img1);
    QCOMPARE(img1->pixmap().size(), QSize(254, 69));
    QCOMPARE(img1->geometry(), QRect(208, 88, 254, 69)); // at its own size, not stretched
    QVERIFY(!img1->hasScaledContents());

    // A baseline JPEG, 8 bits per sample, three components: its start-of-frame
    // segment is SOF0 with those numbers.
    QFile file(u":/taufwerk/logo.jpg"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    QVERIFY(sof > 0);
    // Offsets count from the marker: two marker bytes and two length bytes, then precision at 4,
    // height at 5 and 6 and width at 7 and 8 (both big-endian), and the component count at 9.
    const auto byte = [&](qsizetype at) { return int(quint8(jpeg.at(sof + at))); };
    QCOMPARE(byte(4), 8);                   // precision
    QCOMPARE(byte(5) << 8 | byte(6), 69);   // height
    QCOMPARE(byte(7) << 8 | byte(8), 254);  // width
    QCOMPARE(byte(9), 3);                   // components
    QCOMPARE(jpeg.indexOf("\xFF\xC2"), -1); // not progressive
}

void TestAbout::oneDialogAfterTwoClicks()
{
    const QPointer<AboutDialog> info = openFromMainWindow();
    QVERIFY(info);
    // The main window is made active first, so the second click has to bring the dialog forward;
    // otherwise the final wait would pass on its own.
    m_app->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window()));

    m_app->click(Control::AboutButton);
    QCOMPARE(dialogs(), QList<AboutDialog *>({info.data()})); // the same one, not loaded again
    QVERIFY(QTest::qWaitForWindowActive(info));               // brought to the front
}

void TestAbout::characterKeysClose_data()
{
    // Control keys, space, a letter and a digit: each one has to close the dialog.
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("letter") << int(Qt::Key_Q);
    QTest::newRow("digit") << int(Qt::Key_7);
}

void TestAbout::characterKeysClose()
{
    QFETCH(int, key);
    const QPointer<AboutDialog> info = openFromMainWindow();
    QVERIFY(info);
    // Sent to the dialog's window, so the key goes through the same path as a real key press.
    QTest::keyClick(info->windowHandle(), Qt::Key(key));
    // QTRY_VERIFY keeps processing events, which gives a deferred deletion time to finish before
    // the pointer is checked.
    QTRY_VERIFY(info.isNull()); // destroyed, not only hidden
    QVERIFY(m_app->window()->isVisible());
}

void TestAbout::otherKeysAndClicksKeepItOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Left") << int(Qt::Key_Left);
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("F1") << int(Qt::Key_F1);
    QTest::newRow("Shift") << int(Qt::Key_Shift);
}

void TestAbout::otherKeysAndClicksKeepItOpen()
{
    QFETCH(int, key);
    const QPointer<AboutDialog> info = openFromMainWindow();
    QVERIFY(info);
    QTest::keyClick(info->windowHandle(), Qt::Key(key));
    QTest::mouseClick(info->windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    // Pending deferred deletions are run now, so a dialog that the key or the click had queued for
    // deletion would already be gone when the next line checks it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(info);
    QVERIFY(info->isVisible());
}

// Runs the application's own event loop: Qt reports the last window closed,
// and quits, only while that loop runs.
void TestAbout::programRunsOnWhileDialogOpen()
{
    const QPointer<AboutDialog> info = openFromMainWindow();
    QVERIFY(info);
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    qsizetype closedWhenMainGone = -1;
    bool dialogShownWhenMainGone = false;
    // When the main window is destroyed, this records how often lastWindowClosed had fired and
    // whether the dialog was still showing, then queues Escape for the dialog.
    connect(m_app->window(), &QObject::destroyed, this, [&] {
        closedWhenMainGone = lastClosed.count();
        dialogShownWhenMainGone = info && info->isVisible();
        // The queued Escape uses info as its context, so it is dropped if the dialog is already
        // gone.
        QTimer::singleShot(0, info, [&] { QTest::keyClick(info->windowHandle(), Qt::Key_Escape); });
    });
    // The End button is clicked only once exec() has started the loop, so Qt's last-window
    // handling is active by then.
    QTimer::singleShot(0, m_app->window(), [this] { m_app->click(Control::EndButton); });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); }); // instead of hanging

    // Zero means the loop ended in the normal way and not through the exit(1) timeout.
    QCOMPARE(QApplication::exec(), 0);
    // No lastWindowClosed while the dialog was still showing, so the program did not end with its
    // main window.
    QCOMPARE(closedWhenMainGone, 0);
    QVERIFY(dialogShownWhenMainGone);
    QVERIFY(info.isNull());
    // Exactly one lastWindowClosed, fired once the dialog had closed as well.
    QCOMPARE(lastClosed.count(), 1); // the program ends with the dialog
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"

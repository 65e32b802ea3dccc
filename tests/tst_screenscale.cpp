// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindowfixture.h"

#include <QBackingStore>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <qpa/qplatformbackingstore.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

// The window as the screen shows it at the scale that QT_SCALE_FACTOR sets for
// this run (CTest runs it once per common scale): everything the design draws
// must reach the screen's pixels.
class TestScreenScale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lineShows();
    void panelBorderShows_data();
    void panelBorderShows();
    void dotShows();

private:
    // The device pixels that the logical rectangle covers, partly or wholly.
    QRect devicePixels(const QRectF &logical) const;
    bool inked(QPoint device) const;
    bool lineAcross(const QRect &band, Qt::Orientation orientation) const;
    QRect logical(Control control) const { return m_app->control(control)->geometry(); }

    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
    MainWindow *m_window = nullptr;
    QImage m_shot;
    qreal m_scale = 1;
};

void TestScreenScale::initTestCase()
{
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    m_window = m_app->window();
    QVERIFY(m_app->show());
    m_scale = m_window->devicePixelRatio();
    QCOMPARE(m_scale, qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s).toDouble());
    // What the window system holds of the window, not a fresh rendering.
    m_shot = m_window->backingStore()->handle()->toImage();
    QVERIFY(!m_shot.isNull());
    QCOMPARE(m_shot.width(), qRound(m_window->width() * m_scale));
}

void TestScreenScale::cleanupTestCase()
{
    m_app.reset();
}

QRect TestScreenScale::devicePixels(const QRectF &logical) const
{
    const int left = int(std::floor(logical.left() * m_scale));
    const int top = int(std::floor(logical.top() * m_scale));
    const int right = int(std::ceil(logical.right() * m_scale)) - 1;
    const int bottom = int(std::ceil(logical.bottom() * m_scale)) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(m_shot.rect());
}

// Ink is nearer the window's text colour than the window's background.
bool TestScreenScale::inked(QPoint device) const
{
    const int pixel = qGray(m_shot.pixel(device));
    const int ink = qGray(m_window->palette().color(QPalette::WindowText).rgb());
    const int ground = qGray(m_window->palette().color(QPalette::Window).rgb());
    return std::abs(pixel - ink) < std::abs(pixel - ground);
}

// Some row (or column) of the band is ink from end to end.
bool TestScreenScale::lineAcross(const QRect &band, Qt::Orientation orientation) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    const int first = horizontal ? band.top() : band.left();
    const int last = horizontal ? band.bottom() : band.right();
    for (int across = first; across <= last; ++across) {
        bool whole = true;
        const int from = horizontal ? band.left() : band.top();
        const int to = horizontal ? band.right() : band.bottom();
        for (int along = from; along <= to && whole; ++along)
            whole = inked(horizontal ? QPoint(along, across) : QPoint(across, along));
        if (whole)
            return true;
    }
    return false;
}

// The separator between "Felder löschen" and "Info", along its whole length.
void TestScreenScale::lineShows()
{
    const QRect line = logical(Control::Separator);
    const int row = line.center().y();
    // The line's one logical row, and half a row either side for rounding.
    const QRect band = devicePixels(QRectF(line.left() + 1, row - 0.5, line.width() - 2, 2));
    QVERIFY2(lineAcross(band, Qt::Horizontal),
             qPrintable(u"no line in device rows %1 to %2"_s.arg(band.top()).arg(band.bottom())));
}

void TestScreenScale::panelBorderShows_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("top") << int(Qt::TopEdge);
    QTest::newRow("bottom") << int(Qt::BottomEdge);
    QTest::newRow("left") << int(Qt::LeftEdge);
    QTest::newRow("right") << int(Qt::RightEdge);
}

// Each side of the help panel's border, in its outermost logical pixel, along
// the side between the corners.
void TestScreenScale::panelBorderShows()
{
    QFETCH(int, side);
    const QRect panel = logical(Control::HelpPanel);
    QRectF edge;
    switch (Qt::Edge(side)) {
    case Qt::TopEdge:
        edge = QRectF(panel.left() + 1, panel.top(), panel.width() - 2, 1);
        break;
    case Qt::BottomEdge:
        edge = QRectF(panel.left() + 1, panel.bottom(), panel.width() - 2, 1);
        break;
    case Qt::LeftEdge:
        edge = QRectF(panel.left(), panel.top() + 1, 1, panel.height() - 2);
        break;
    default:
        edge = QRectF(panel.right(), panel.top() + 1, 1, panel.height() - 2);
    }
    const bool horizontal = side == Qt::TopEdge || side == Qt::BottomEdge;
    QVERIFY(lineAcross(devicePixels(edge), horizontal ? Qt::Horizontal : Qt::Vertical));
}

// The "." between the mask box and the extension box: a blot of ink at least
// one device pixel in each direction.
void TestScreenScale::dotShows()
{
    const QRect area = devicePixels(logical(Control::Dot));
    int inkedPixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            inkedPixels += inked(QPoint(x, y)) ? 1 : 0;
    QVERIFY(inkedPixels >= 4);
}

QTEST_MAIN(TestScreenScale)
#include "tst_screenscale.moc"

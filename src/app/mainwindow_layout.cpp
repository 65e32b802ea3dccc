// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "app/layoutpass.h"
#include "common/twips.h"

#include <QScopedValueRollback>

// The layout pass that makes the controls follow the window's size.

namespace {

// The frame and title bar that the window system adds around the client area.
QSize frameExtent(const QWidget *window)
{
    return window->frameGeometry().size() - window->size();
}

// The real window as the layout sees it. Widgets hold whole device-independent
// pixels, so each value set is rounded and read back as the widget keeps it.
// The window's own size is its outer size; a size set here counts at once,
// although the window system may apply it later (X11 does).
class WindowLayoutValues : public LayoutValues {
public:
    using Controls = std::array<QWidget *, ControlCount>;

    explicit WindowLayoutValues(const Controls &controls)
        : m_controls(controls), m_window(widget(Control::Window)),
          m_outer(m_window->frameGeometry().size())
    {
    }

    QSize outerSize() const { return m_outer; }
    double value(Control control, LayoutProperty property) const override;
    void setValue(Control control, LayoutProperty property, double twips) override;

private:
    QWidget *widget(Control control) const { return m_controls[std::size_t(control)]; }
    void setWindowSize(LayoutProperty side, double twips);
    static int lineValue(const QRect &line, LayoutProperty property);
    static void setLineValue(QRect &line, LayoutProperty property, int pixels);

    Controls m_controls;
    QWidget *m_window;
    QSize m_outer;
};

double WindowLayoutValues::value(Control control, LayoutProperty property) const
{
    if (control == Control::Window)
        return pixelsToTwips(property == LayoutProperty::Width ? m_outer.width()
                                                               : m_outer.height());
    const QRect geometry = widget(control)->geometry();
    if (control == Control::Separator)
        return pixelsToTwips(lineValue(geometry, property));
    switch (property) {
    case LayoutProperty::Left:
        return pixelsToTwips(geometry.x());
    case LayoutProperty::Top:
        return pixelsToTwips(geometry.y());
    case LayoutProperty::Width:
        return pixelsToTwips(geometry.width());
    default:
        return pixelsToTwips(geometry.height());
    }
}

void WindowLayoutValues::setValue(Control control, LayoutProperty property, double twips)
{
    if (control == Control::Window) {
        setWindowSize(property, twips);
        return;
    }
    QWidget *target = widget(control);
    QRect geometry = target->geometry();
    const int pixels = twipsToPixels(twips);
    if (control == Control::Separator)
        setLineValue(geometry, property, pixels);
    else if (property == LayoutProperty::Left)
        geometry.moveLeft(pixels);
    else if (property == LayoutProperty::Top)
        geometry.moveTop(pixels);
    else if (property == LayoutProperty::Width)
        geometry.setWidth(pixels);
    else
        geometry.setHeight(pixels);
    target->setGeometry(geometry);
}

// Rounded up: the window must not come out smaller than its minimum.
void WindowLayoutValues::setWindowSize(LayoutProperty side, double twips)
{
    const int pixels = twipsToPixelsRoundedUp(twips);
    if (side == LayoutProperty::Width)
        m_outer.setWidth(pixels);
    else
        m_outer.setHeight(pixels);
    m_window->resize(m_outer - frameExtent(m_window));
}

// The separator is a horizontal line along the middle row of its frame: the
// frame runs from the left end point to the right one, both inclusive, and Y1
// and Y2 both name its middle row.
int WindowLayoutValues::lineValue(const QRect &line, LayoutProperty property)
{
    switch (property) {
    case LayoutProperty::X1:
        return line.left();
    case LayoutProperty::X2:
        return line.right();
    default:
        return line.center().y();
    }
}

void WindowLayoutValues::setLineValue(QRect &line, LayoutProperty property, int pixels)
{
    if (property == LayoutProperty::X1)
        line.setLeft(pixels);
    else if (property == LayoutProperty::X2)
        line.setRight(pixels);
    else
        line.moveTop(pixels - line.height() / 2);
}

} // namespace

void MainWindow::layOut()
{
    // A minimised window may report any size and cannot be enlarged. A pass
    // that changes the size already makes the further pass for it.
    if (isMinimized() || m_layingOut)
        return;
    const QScopedValueRollback busy(m_layingOut, true);

    // Also tell the window system, so the window cannot be dragged smaller.
    setMinimumSize(QSize(twipsToPixelsRoundedUp(MinimumSize.width),
                         twipsToPixelsRoundedUp(MinimumSize.height)) -
                   frameExtent(this));

    WindowLayoutValues values(m_controls);
    LayoutPass(values).run();
    m_laidOutSize = values.outerSize();
}

// The window manager frames a window only after it is shown (X11), which
// changes its outer size but not its client area, so no resize event follows;
// the move that comes with the frame says so instead.
void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (frameGeometry().size() != m_laidOutSize)
        layOut();
}

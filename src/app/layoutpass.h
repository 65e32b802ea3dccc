// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/windowdesign.h"

#include <QtGlobal>

// What the layout of the main window reads and sets: the controls of the
// window's design. Control::Window stands for the window itself (its outer
// Width and Height, frame and title bar included); the separator line has
// the end points X1, Y1 (left) and X2, Y2 (right).
enum class LayoutProperty { Left, Top, Width, Height, X1, Y1, X2, Y2 };

// The window and its controls as the layout sees them, every value in twips.
// A holder may round what it is given (the real window to whole pixels); the
// layout reads each value back before it uses it.
class LayoutValues {
public:
    virtual ~LayoutValues() = default;
    virtual double value(Control control, LayoutProperty property) const = 0;
    virtual void setValue(Control control, LayoutProperty property, double twips) = 0;
};

// One layout pass: holds the window at its minimum size, then stretches what
// spans the window to its width, moves what sits at its right edge, and shares
// the extra height equally between the two lists. Each assignment reads the
// values as the assignments before it left them, and every distance it keeps
// comes from the window's design.
class LayoutPass {
public:
    explicit LayoutPass(LayoutValues &values) : m_values(values) {}

    // A size change made here runs a complete further pass for the new size
    // before this one goes on, as the window's own resize event would.
    void run();

    // The height the two lists share: the window's height less the reserve,
    // halfway rounded to even.
    static qint64 listHeight(double windowHeight);

private:
    double get(Control control, LayoutProperty property) const;
    void set(Control control, LayoutProperty property, double twips);
    void resizeWindow(LayoutProperty side, double twips);
    void applyWidthRules();
    void applyHeightRules(qint64 h);

    LayoutValues &m_values;
};

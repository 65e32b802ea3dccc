// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <cmath>

// The window's geometry is designed in twips; Qt places widgets in
// device-independent pixels and scales those for high-DPI screens itself.
inline constexpr int TwipsPerPixel = 15;

// A control's place as a design gives it: left and top in its parent, then
// its size.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

inline int twipsToPixels(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}

// For sizes that must not come out smaller than asked (a window's minimum).
inline int twipsToPixelsRoundedUp(double twips)
{
    return int(std::ceil(twips / TwipsPerPixel));
}

inline double pixelsToTwips(int pixels)
{
    return double(pixels) * TwipsPerPixel;
}

// Places a control at its design position.
inline void setGeometryTwips(QWidget *control, const TwipsRect &twips)
{
    control->setGeometry(twipsToPixels(twips.left), twipsToPixels(twips.top),
                         twipsToPixels(twips.width), twipsToPixels(twips.height));
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/layoutpass.h"

#include <cmath>
#include <utility>

using enum Control;
using enum LayoutProperty;

namespace {

constexpr double across(Control control)
{
    return design(control).layout.across;
}

constexpr double down(Control control)
{
    return design(control).layout.down;
}

// A help line keeps the distance to the panel's top that the design gives it.
constexpr double onPanel(Control line)
{
    return design(line).twips.top - design(HelpPanel).twips.top;
}

} // namespace

double LayoutPass::get(Control control, LayoutProperty property) const
{
    return m_values.value(control, property);
}

void LayoutPass::set(Control control, LayoutProperty property, double twips)
{
    m_values.setValue(control, property, twips);
}

qint64 LayoutPass::listHeight(double windowHeight)
{
    // llrint rounds in the current mode, to nearest with ties to even; this
    // program never changes that mode.
    return std::llrint(windowHeight - ListReserve.height);
}

void LayoutPass::run()
{
    if (get(Window, Width) > TooSmallThreshold.width)
        applyWidthRules();
    else
        resizeWindow(Width, MinimumSize.width);

    // Read afresh: a further pass may have changed the height.
    const double height = get(Window, Height);
    if (height <= TooSmallThreshold.height) {
        resizeWindow(Height, MinimumSize.height);
        return;
    }
    applyHeightRules(listHeight(height));
}

// A window that keeps its size (it holds whole pixels, and the minimum may
// round to the same width) raises no further pass, so this cannot recurse
// without end.
void LayoutPass::resizeWindow(LayoutProperty side, double twips)
{
    const double before = get(Window, side);
    set(Window, side, twips);
    if (get(Window, side) != before)
        run();
}

void LayoutPass::applyWidthRules()
{
    set(FileList, Width, get(Window, Width) - ListReserve.width);
    const auto listWidth = [this] { return get(FileList, Width); };

    // The mask box, the "." and the extension box fill the list width, the
    // extension box ending where the lists end.
    set(MaskEdit, Width,
        listWidth() - across(Dot) - get(Dot, Width) - across(ExtensionEdit) -
            get(ExtensionEdit, Width));
    set(Dot, Left, get(MaskEdit, Width) + get(FileList, Left) + across(Dot));
    set(ExtensionEdit, Left,
        get(MaskEdit, Width) + get(FileList, Left) + across(Dot) + get(Dot, Width) +
            across(ExtensionEdit));

    set(PreviewList, Width, listWidth());
    set(HelpPanel, Width, listWidth());
    set(RenameButton, Width, listWidth());
    // "Liste exportieren" and "Öffne Datei" share one row.
    set(ExportButton, Width, listWidth() - across(OpenListButton) - get(OpenListButton, Width));
    set(OpenListButton, Left,
        get(ExportButton, Width) + get(FileList, Left) + across(OpenListButton));
    set(ClearButton, Width, listWidth());
    set(Separator, X2, listWidth());
    set(AboutButton, Width, listWidth());
    set(EndButton, Width, listWidth());
}

void LayoutPass::applyHeightRules(qint64 h)
{
    const double half = double(h) / 2;
    set(FileList, Height, half);
    set(MaskEdit, Top, get(FileList, Height) + get(FileList, Top) + down(MaskEdit));
    set(Dot, Top, get(MaskEdit, Top) + down(Dot));
    set(ExtensionEdit, Top, get(MaskEdit, Top) + down(ExtensionEdit));
    set(PreviewList, Top, get(MaskEdit, Height) + get(MaskEdit, Top) + down(PreviewList));
    set(PreviewList, Height, half);
    set(HelpPanel, Top, get(PreviewList, Height) + get(PreviewList, Top) + down(HelpPanel));

    for (Control line : {HelpLine1, HelpLine2, HelpLine3, HelpLine4, HelpLine5})
        set(line, Top, get(HelpPanel, Top) + onPanel(line));

    // Everything below the help panel keeps its distance to the panel's
    // bottom edge, read afresh for each control.
    const std::pair<Control, LayoutProperty> belowPanel[] = {
        {RenameButton, Top}, {ExportButton, Top}, {OpenListButton, Top}, {ClearButton, Top},
        {Separator, Y1},     {Separator, Y2},     {AboutButton, Top},    {EndButton, Top},
    };
    for (const auto &[control, property] : belowPanel)
        set(control, property, get(HelpPanel, Height) + get(HelpPanel, Top) + down(control));
}

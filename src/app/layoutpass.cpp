#include "app/layoutpass.h"

#include <cmath>

using enum Control;
using enum LayoutProperty;

namespace {

constexpr double WidthReserve = 140;
constexpr double HeightReserve = 4500;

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
    return std::llrint(windowHeight - HeightReserve);
}

void LayoutPass::run()
{
    if (get(Window, Width) > MinimumWidthThreshold)
        applyWidthRules();
    else
        resizeWindow(Width, ForcedWidth);

    // Read afresh: a further pass may have changed the height.
    const double height = get(Window, Height);
    if (height <= MinimumHeightThreshold) {
        resizeWindow(Height, ForcedHeight);
        return;
    }
    applyHeightRules(listHeight(height));
}

// A window that keeps its size (it holds whole pixels, and 7010 twips may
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
    set(FileList, Width, get(Window, Width) - WidthReserve);
    const auto listWidth = [this] { return get(FileList, Width); };

    // The mask box, the "." and the extension box fill the list width, the
    // extension box ending where the lists end.
    set(MaskEdit, Width, listWidth() - get(Dot, Width) - get(ExtensionEdit, Width) - 40);
    set(Dot, Left, get(MaskEdit, Width) + get(FileList, Left) + 40);
    set(ExtensionEdit, Left, get(MaskEdit, Width) + get(FileList, Left) + get(Dot, Width) + 40);

    set(PreviewList, Width, listWidth());
    set(HelpPanel, Width, listWidth());
    set(RenameButton, Width, listWidth());
    // "Liste exportieren" and "Öffne Datei" share one row, 40 twips apart.
    set(ExportButton, Width, listWidth() - get(OpenListButton, Width) - 40);
    set(OpenListButton, Left, get(ExportButton, Width) + get(FileList, Left) + 40);
    set(ClearButton, Width, listWidth());
    set(Separator, X2, listWidth());
    set(AboutButton, Width, listWidth());
    set(EndButton, Width, listWidth());
}

void LayoutPass::applyHeightRules(qint64 h)
{
    const double half = double(h) / 2;
    set(FileList, Height, half);
    set(MaskEdit, Top, get(FileList, Height) + get(FileList, Top) + 60);
    set(Dot, Top, get(MaskEdit, Top) - 70);
    set(ExtensionEdit, Top, get(MaskEdit, Top));
    set(PreviewList, Top, get(MaskEdit, Height) + get(MaskEdit, Top) + 60);
    set(PreviewList, Height, half);
    set(HelpPanel, Top, get(PreviewList, Height) + get(PreviewList, Top) + 40);

    const struct {
        Control label;
        double offset;
    } helpLines[] = {
        {HelpLine1, 120}, {HelpLine2, 360}, {HelpLine3, 600}, {HelpLine4, 840}, {HelpLine5, 1080}};
    for (const auto &line : helpLines)
        set(line.label, Top, get(HelpPanel, Top) + line.offset);

    // Everything below the help panel keeps its distance to the panel's
    // bottom edge, read afresh for each control.
    const struct {
        Control control;
        LayoutProperty property;
        double offset;
    } belowPanel[] = {
        {RenameButton, Top, 40},  {ExportButton, Top, 420}, {OpenListButton, Top, 420},
        {ClearButton, Top, 840},  {Separator, Y1, 1320},    {Separator, Y2, 1320},
        {AboutButton, Top, 1420}, {EndButton, Top, 1820},
    };
    for (const auto &item : belowPanel)
        set(item.control, item.property,
            get(HelpPanel, Height) + get(HelpPanel, Top) + item.offset);
}

#include "app/layoutpass.h"

#include <cmath>

using enum LayoutControl;
using enum LayoutProperty;

namespace {

constexpr double WidthReserve = 140;
constexpr double HeightReserve = 4500;

} // namespace

double LayoutPass::get(LayoutControl control, LayoutProperty property) const
{
    return m_values.value(control, property);
}

void LayoutPass::set(LayoutControl control, LayoutProperty property, double twips)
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
    if (get(Form1, Width) > MinimumWidthThreshold)
        applyWidthRules();
    else
        resizeWindow(Width, ForcedWidth);

    // Read afresh: a further pass may have changed the height.
    const double height = get(Form1, Height);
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
    const double before = get(Form1, side);
    set(Form1, side, twips);
    if (get(Form1, side) != before)
        run();
}

void LayoutPass::applyWidthRules()
{
    set(List_Name, Width, get(Form1, Width) - WidthReserve);
    const auto listWidth = [this] { return get(List_Name, Width); };

    // The mask box, the "." and the extension box fill the list width, the
    // extension box ending where the lists end.
    set(Text_preview, Width, listWidth() - get(Label_dot, Width) - get(Text_Type, Width) - 40);
    set(Label_dot, Left, get(Text_preview, Width) + get(List_Name, Left) + 40);
    set(Text_Type, Left,
        get(Text_preview, Width) + get(List_Name, Left) + get(Label_dot, Width) + 40);

    set(List_Preview, Width, listWidth());
    set(Label1, Width, listWidth());
    set(Cmd_Umbenennen, Width, listWidth());
    // "Liste exportieren" and "Öffne Datei" share one row, 40 twips apart.
    set(Cmd_ListeExp, Width, listWidth() - get(Cmd_Datei, Width) - 40);
    set(Cmd_Datei, Left, get(Cmd_ListeExp, Width) + get(List_Name, Left) + 40);
    set(Cmd_Reset, Width, listWidth());
    set(Line2, X2, listWidth());
    set(Cmd_Info, Width, listWidth());
    set(Cmd_Ende, Width, listWidth());
}

void LayoutPass::applyHeightRules(qint64 h)
{
    const double half = double(h) / 2;
    set(List_Name, Height, half);
    set(Text_preview, Top, get(List_Name, Height) + get(List_Name, Top) + 60);
    set(Label_dot, Top, get(Text_preview, Top) - 70);
    set(Text_Type, Top, get(Text_preview, Top));
    set(List_Preview, Top, get(Text_preview, Height) + get(Text_preview, Top) + 60);
    set(List_Preview, Height, half);
    set(Label1, Top, get(List_Preview, Height) + get(List_Preview, Top) + 40);

    const struct {
        LayoutControl label;
        double offset;
    } helpLines[] = {{Label2, 120}, {Label3, 360}, {Label4, 600}, {Label5, 840}, {Label6, 1080}};
    for (const auto &line : helpLines)
        set(line.label, Top, get(Label1, Top) + line.offset);

    // Everything below the help panel keeps its distance to the panel's
    // bottom edge, read afresh for each control.
    const struct {
        LayoutControl control;
        LayoutProperty property;
        double offset;
    } belowPanel[] = {
        {Cmd_Umbenennen, Top, 40}, {Cmd_ListeExp, Top, 420}, {Cmd_Datei, Top, 420},
        {Cmd_Reset, Top, 840},     {Line2, Y1, 1320},        {Line2, Y2, 1320},
        {Cmd_Info, Top, 1420},     {Cmd_Ende, Top, 1820},
    };
    for (const auto &item : belowPanel)
        set(item.control, item.property, get(Label1, Height) + get(Label1, Top) + item.offset);
}

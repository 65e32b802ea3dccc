#pragma once

#include <QStringView>

#include <array>
#include <cstddef>

// The main window as designed, every fact of it once: each control with its
// object name, its place in twips, its caption and its tooltip. The window
// creates its controls from this table, in this order, which is also the tab
// order (labels and the line take no focus); the layout pass and the tests
// take their values from it.
enum class Control {
    Window, // the main window itself: its client area at design, its caption
    FileList,
    MaskEdit,
    ExtensionEdit,
    PreviewList,
    RenameButton,
    ExportButton,
    OpenListButton,
    ClearButton,
    AboutButton,
    HelpPanel,
    EndButton,
    Dot,
    HelpLine1,
    HelpLine2,
    HelpLine3,
    HelpLine4,
    HelpLine5,
    Separator, // a line from (left, top) to (left + width, top + height)
};
inline constexpr std::size_t ControlCount = std::size_t(Control::Separator) + 1;

enum class ControlKind { Window, FileList, PreviewList, LineEdit, Button, Label, Line };

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

struct ControlDesign {
    Control control;
    ControlKind kind;
    QStringView objectName;
    TwipsRect twips;
    QStringView caption; // or the initial text
    QStringView toolTip; // also the accessible description
};

inline constexpr QStringView ExportToolTip = u"Datei liste wird ausgegeben";

// The blanks in the help lines line their arrows up; they are part of the texts.
inline constexpr std::array<ControlDesign, ControlCount> WindowDesign = {{
    {Control::Window, ControlKind::Window, u"Form1", {0, 0, 6885, 6960}, u"Taufwerk", {}},
    {Control::FileList,
     ControlKind::FileList,
     u"List_Name",
     {0, 0, 6855, 1230},
     {},
     u"Liste mit umzubenennenden Dateien"},
    {Control::MaskEdit,
     ControlKind::LineEdit,
     u"Text_preview",
     {0, 1320, 5775, 285},
     {},
     u"Eingabemaske"},
    {Control::ExtensionEdit,
     ControlKind::LineEdit,
     u"Text_Type",
     {6240, 1320, 615, 285},
     {},
     u"neue Endung"},
    {Control::PreviewList,
     ControlKind::PreviewList,
     u"List_Preview",
     {0, 1680, 6855, 1230},
     {},
     u"Vorschaufenster"},
    {Control::RenameButton,
     ControlKind::Button,
     u"Cmd_Umbenennen",
     {0, 4560, 6855, 375},
     u"Umbenennen",
     {}},
    {Control::ExportButton,
     ControlKind::Button,
     u"Cmd_ListeExp",
     {0, 4960, 5715, 375},
     u"Liste exportieren",
     ExportToolTip},
    {Control::OpenListButton,
     ControlKind::Button,
     u"Cmd_Datei",
     {5760, 4960, 1095, 375},
     u"Öffne Datei",
     ExportToolTip},
    {Control::ClearButton,
     ControlKind::Button,
     u"Cmd_Reset",
     {0, 5400, 6855, 375},
     u"Felder löschen",
     {}},
    {Control::AboutButton, ControlKind::Button, u"Cmd_Info", {0, 6000, 6855, 375}, u"Info", {}},
    {Control::HelpPanel, ControlKind::Label, u"Label1", {0, 3000, 6855, 1455}, {}, {}},
    {Control::EndButton, ControlKind::Button, u"Cmd_Ende", {0, 6480, 6855, 375}, u"Ende", {}},
    {Control::Dot, ControlKind::Label, u"Label_dot", {5880, 1200, 255, 375}, u".", {}},
    {Control::HelpLine1,
     ControlKind::Label,
     u"Label2",
     {120, 3120, 6615, 255},
     u" /a#AnzStellen/e  -> Durchzählen ab 0, Anzahl Stellen 1..9",
     {}},
    {Control::HelpLine2,
     ControlKind::Label,
     u"Label3",
     {120, 3360, 6615, 255},
     u"/a+Zahl/e             -> Durchzählen ab Zahl, z.B. zählen ab 12 mit drei Stellen -> "
     u"Zahl = \"012\"",
     {}},
    {Control::HelpLine3,
     ControlKind::Label,
     u"Label4",
     {120, 3600, 6615, 255},
     u" ?                          -> ein Zeichen übernehmen",
     {}},
    {Control::HelpLine4,
     ControlKind::Label,
     u"Label5",
     {120, 3840, 6615, 255},
     u" !                           -> ein Zeichen löschen",
     {}},
    {Control::HelpLine5,
     ControlKind::Label,
     u"Label6",
     {120, 4080, 6615, 255},
     u" *                           -> restliche Zeichen übernehmen",
     {}},
    {Control::Separator, ControlKind::Line, u"Line2", {0, 5880, 6840, 0}, {}, {}},
}};

constexpr const ControlDesign &design(Control control)
{
    return WindowDesign[std::size_t(control)];
}

// Every row stands at its control's index, so design() finds it.
static_assert([] {
    for (std::size_t i = 0; i < ControlCount; ++i)
        if (std::size_t(WindowDesign[i].control) != i)
            return false;
    return true;
}());

#pragma once

#include "common/designtable.h"
#include "common/twips.h"

#include <QStringView>

#include <array>
#include <cstddef>

// The main window as designed, every fact of it once: each control with its
// object name, its place in twips, where the layout keeps it, its tooltip and
// its caption. The window creates its controls from this table, in this
// order, which is also the tab order (labels and the line take no focus); the
// layout pass takes every distance it keeps from here.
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

enum class ControlKind { Window, FileList, PreviewList, LineEdit, Button, Label, HelpLine, Line };

// Where the layout keeps a control against the one it follows (the layout
// pass names which), in twips:
//   across  the room before it in its row: the "." after the mask box, "Öffne
//           Datei" after "Liste exportieren";
//   down    its top (the line's row) below the bottom of what stands above it,
//           the help panel for everything under the panel; for the "." and
//           the extension box, below the top of the mask box beside them.
// The help lines keep their design place on the help panel.
struct LayoutOffset {
    int across;
    int down;
};

struct ControlDesign {
    Control control;
    ControlKind kind;
    QStringView objectName;
    TwipsRect twips;
    LayoutOffset layout;
    QStringView toolTip; // also the accessible description
    QStringView caption; // or the initial text
};

// The blanks in the help lines line their arrows up; they are part of the texts.
constexpr std::array<ControlDesign, ControlCount> windowDesign()
{
    using enum Control;
    using Kind = ControlKind;
    // clang-format off
    return {{
    //   control         kind               objectName          left   top width height  across down  toolTip                               caption
        {Window,         Kind::Window,      u"Form1",          {   0,    0, 6885, 6960}, { 0,    0}, {},                                   u"Taufwerk"},
        {FileList,       Kind::FileList,    u"List_Name",      {   0,    0, 6855, 1230}, { 0,    0}, u"Liste mit umzubenennenden Dateien", {}},
        {MaskEdit,       Kind::LineEdit,    u"Text_preview",   {   0, 1320, 5775,  285}, { 0,   60}, u"Eingabemaske",                      {}},
        {ExtensionEdit,  Kind::LineEdit,    u"Text_Type",      {6240, 1320,  615,  285}, { 0,    0}, u"neue Endung",                       {}},
        {PreviewList,    Kind::PreviewList, u"List_Preview",   {   0, 1680, 6855, 1230}, { 0,   60}, u"Vorschaufenster",                   {}},
        {RenameButton,   Kind::Button,      u"Cmd_Umbenennen", {   0, 4560, 6855,  375}, { 0,   40}, {},                                   u"Umbenennen"},
        {ExportButton,   Kind::Button,      u"Cmd_ListeExp",   {   0, 4960, 5715,  375}, { 0,  420}, u"Datei liste wird ausgegeben",       u"Liste exportieren"},
        {OpenListButton, Kind::Button,      u"Cmd_Datei",      {5760, 4960, 1095,  375}, {40,  420}, u"Datei liste wird ausgegeben",       u"Öffne Datei"},
        {ClearButton,    Kind::Button,      u"Cmd_Reset",      {   0, 5400, 6855,  375}, { 0,  840}, {},                                   u"Felder löschen"},
        {AboutButton,    Kind::Button,      u"Cmd_Info",       {   0, 6000, 6855,  375}, { 0, 1420}, {},                                   u"Info"},
        {HelpPanel,      Kind::Label,       u"Label1",         {   0, 3000, 6855, 1455}, { 0,   40}, {},                                   {}},
        {EndButton,      Kind::Button,      u"Cmd_Ende",       {   0, 6480, 6855,  375}, { 0, 1820}, {},                                   u"Ende"},
        {Dot,            Kind::Label,       u"Label_dot",      {5880, 1200,  255,  375}, {40,  -70}, {},                                   u"."},
        {HelpLine1,      Kind::HelpLine,    u"Label2",         { 120, 3120, 6615,  255}, { 0,    0}, {},                                   u" /a#AnzStellen/e  -> Durchzählen ab 0, Anzahl Stellen 1..9"},
        {HelpLine2,      Kind::HelpLine,    u"Label3",         { 120, 3360, 6615,  255}, { 0,    0}, {},                                   u"/a+Zahl/e             -> Durchzählen ab Zahl, z.B. zählen ab 12 mit drei Stellen -> Zahl = \"012\""},
        {HelpLine3,      Kind::HelpLine,    u"Label4",         { 120, 3600, 6615,  255}, { 0,    0}, {},                                   u" ?                          -> ein Zeichen übernehmen"},
        {HelpLine4,      Kind::HelpLine,    u"Label5",         { 120, 3840, 6615,  255}, { 0,    0}, {},                                   u" !                           -> ein Zeichen löschen"},
        {HelpLine5,      Kind::HelpLine,    u"Label6",         { 120, 4080, 6615,  255}, { 0,    0}, {},                                   u" *                           -> restliche Zeichen übernehmen"},
        {Separator,      Kind::Line,        u"Line2",          {   0, 5880, 6840,    0}, { 0, 1320}, {},                                   {}},
    }};
    // clang-format on
}

inline constexpr std::array<ControlDesign, ControlCount> WindowDesign = windowDesign();
static_assert(rowsStandAtTheirControls(WindowDesign));

constexpr const ControlDesign &design(Control control)
{
    return WindowDesign[std::size_t(control)];
}

// How the layout holds the window itself, by its outer size (frame and title
// bar included): a window no larger than the threshold in a direction is set
// to the minimum in it; the lists get the outer size less the reserve, the two
// sharing the height.
struct WindowLimit {
    int width;
    int height;
};
// clang-format off
//                                                 width  height
inline constexpr WindowLimit TooSmallThreshold = {  7005,   7450};
inline constexpr WindowLimit MinimumSize       = {  7010,   7455};
inline constexpr WindowLimit ListReserve       = {   140,   4500};
// clang-format on

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/designtable.h"
#include "common/twips.h"

#include <QRgb>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

// The about dialog as designed, every fact of it once: each control with its
// object name, the control it lies in, its place in twips (in the frame,
// relative to the frame), its font, text colour and alignment, and its caption.
// Within each container the rows go from front to back: where two controls
// overlap, the one listed earlier lies in front (the white name over its dark
// shadow, "Design by:" over the logo's corner).
enum class AboutControl {
    Dialog, // the dialog itself: its client area and its (empty) caption
    Frame,
    Name,
    Site,
    Build,
    Description,
    DesignedBy,
    Date,
    Version,
    NameShadow,
    Logo,
    Hint,
};
inline constexpr std::size_t AboutControlCount = std::size_t(AboutControl::Hint) + 1;

enum class AboutKind { Dialog, Frame, Label, Picture };

// A label either takes the size of its text, keeping its left and top (the
// size in the table is the one its design text gives), or keeps the size the
// table gives.
enum class Sizing { Fixed, ToText };

// The named families may be missing; the program asks for a like sans-serif
// one then. No family: the control keeps the dialog's font.
struct LabelFont {
    QStringView family;
    double points;
    bool bold;
};

struct AboutControlDesign {
    AboutControl control;
    AboutKind kind;
    AboutControl in;
    QStringView objectName;
    TwipsRect twips;
    LabelFont font;
    std::optional<QRgb> colour;  // none: the palette's text colour
    Qt::AlignmentFlag alignment; // across; every label's text starts at its top
    Sizing sizing;
    QStringView caption; // for the picture: the image in the program's resources
};

// The version and build captions are the design's placeholders until the
// dialog writes the program's version numbers into them. A reserved name that
// no real site uses stands for the maker's web address.
constexpr std::array<AboutControlDesign, AboutControlCount> aboutDesign()
{
    using enum AboutControl;
    using Kind = AboutKind;
    constexpr std::optional<QRgb> white = qRgb(255, 255, 255);
    constexpr std::optional<QRgb> blue = qRgb(0, 0, 255);
    constexpr LabelFont title = {u"Microsoft Sans Serif", 27.75, true};
    constexpr LabelFont text = {u"Arial", 12, false};
    // clang-format off
    return {{
    //   control      kind           in      objectName             left   top width height  font                            colour alignment         sizing          caption
        {Dialog,      Kind::Dialog,  Dialog, u"Info",               {   0,    0, 7380, 3015}, {},                             {},    Qt::AlignLeft,    Sizing::Fixed,  {}},
        {Frame,       Kind::Frame,   Dialog, u"Frame1",             { 150,   60, 7080, 2475}, {},                             {},    Qt::AlignLeft,    Sizing::Fixed,  {}},
        {Name,        Kind::Label,   Frame,  u"Label2",             { 200,  200, 3525,  630}, title,                          white, Qt::AlignLeft,    Sizing::ToText, u"Taufwerk"},
        {Site,        Kind::Label,   Frame,  u"lbl0_1",             {4800,  840, 2100,  330}, {u"Arial", 14.25, false},       blue,  Qt::AlignHCenter, Sizing::ToText, u"taufwerk.test"},
        {Build,       Kind::Label,   Frame,  u"lblBuildNo",         { 240, 2040, 1320,  270}, text,                           {},    Qt::AlignLeft,    Sizing::ToText, u"Build      : xxx"},
        {Description, Kind::Label,   Frame,  u"lblSoftwareText",    { 240,  840, 4575,  375}, text,                           {},    Qt::AlignLeft,    Sizing::Fixed,  u"Einfaches Umbenennungs Programm"},
        {DesignedBy,  Kind::Label,   Frame,  u"lbl0_0",             {3240, 1440,  765,  210}, {u"Arial", 8.25, false},        {},    Qt::AlignLeft,    Sizing::ToText, u"Design by:"},
        {Date,        Kind::Label,   Frame,  u"lblSoftwareDate",    { 240, 1680, 2685,  270}, text,                           {},    Qt::AlignLeft,    Sizing::ToText, u"Datum   : Dezember 2006"},
        {Version,     Kind::Label,   Frame,  u"lblSoftwareVersion", { 240, 1320, 1380,  270}, text,                           {},    Qt::AlignLeft,    Sizing::ToText, u"Version : X.X"},
        {NameShadow,  Kind::Label,   Frame,  u"lblSoftwareName",    { 240,  240, 3525,  630}, title,                          {},    Qt::AlignLeft,    Sizing::ToText, u"Taufwerk"},
        {Logo,        Kind::Picture, Frame,  u"img1",               {3120, 1320, 3810, 1035}, {},                             {},    Qt::AlignLeft,    Sizing::Fixed,  u":/taufwerk/logo.jpg"},
        {Hint,        Kind::Label,   Dialog, u"Label1",             { 240, 2640, 6975,  255}, {u"MS Sans Serif", 9.75, true}, {},    Qt::AlignHCenter, Sizing::Fixed,  u"Zum Verlassen eine Taste drücken !"},
    }};
    // clang-format on
}

inline constexpr std::array<AboutControlDesign, AboutControlCount> AboutDesign = aboutDesign();
static_assert(rowsStandAtTheirControls(AboutDesign));

constexpr const AboutControlDesign &design(AboutControl control)
{
    return AboutDesign[std::size_t(control)];
}

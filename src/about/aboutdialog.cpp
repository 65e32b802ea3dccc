// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/aboutdialog.h"

#include "about/versioncaptions.h"
#include "common/twips.h"
#include "version.h"

#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace {

QFont labelFont(const LabelFont &design)
{
    QFont font(design.family.toString());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    return font;
}

void setTextColour(QLabel *label, QRgb colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel *createLabel(const AboutControlDesign &design, QWidget *in)
{
    auto *label = new QLabel(in);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(design.alignment | Qt::AlignTop);
    label->setFont(labelFont(design.font));
    if (design.colour)
        setTextColour(label, *design.colour);
    label->setText(design.caption.toString());
    return label;
}

// Shown at the picture's own size, not stretched.
QLabel *createPicture(const AboutControlDesign &design, QWidget *in)
{
    auto *picture = new QLabel(in);
    picture->setPixmap(QPixmap(design.caption.toString()));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return picture;
}

QFrame *createFrame(QWidget *in)
{
    auto *frame = new QFrame(in);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

// The label takes the size of its text and keeps its left and top.
void setCaptionSizedToText(QLabel *label, const QString &caption)
{
    label->setText(caption);
    label->adjustSize();
}

} // namespace

AboutDialog::AboutDialog()
{
    // A fixed dialog frame with an empty caption: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette workspace = palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    setPalette(workspace);
    for (const AboutControlDesign &control : AboutDesign)
        m_controls[std::size_t(control.control)] = createControl(control);
    showVersion();
}

// Each control goes behind the ones made before it, so the design's order
// from front to back is the order on the screen.
QWidget *AboutDialog::createControl(const AboutControlDesign &design)
{
    const TwipsRect &twips = design.twips;
    if (design.kind == AboutKind::Dialog) {
        setObjectName(design.objectName.toString());
        setWindowTitle(design.caption.toString());
        setFixedSize(twipsToPixels(twips.width), twipsToPixels(twips.height));
        return this;
    }
    QWidget *in = m_controls[std::size_t(design.in)];
    QWidget *control = nullptr;
    switch (design.kind) {
    case AboutKind::Frame:
        control = createFrame(in);
        break;
    case AboutKind::Picture:
        control = createPicture(design, in);
        break;
    default:
        control = createLabel(design, in);
    }
    control->setObjectName(design.objectName.toString());
    setGeometryTwips(control, twips);
    if (design.sizing == Sizing::ToText)
        control->adjustSize();
    control->lower();
    return control;
}

QLabel *AboutDialog::label(AboutControl control) const
{
    return static_cast<QLabel *>(m_controls[std::size_t(control)]);
}

// The numbers come from the program's version record, generated from the
// build's project version.
void AboutDialog::showVersion()
{
    setCaptionSizedToText(label(AboutControl::Version),
                          versionCaption(TaufwerkVersion::major, TaufwerkVersion::minor));
    setCaptionSizedToText(label(AboutControl::Build), buildCaption(TaufwerkVersion::revision));
}

// Keys that yield no character (arrows, function keys, a modifier alone)
// leave the dialog open.
void AboutDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->text().isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    close();
}

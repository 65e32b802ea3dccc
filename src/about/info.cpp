#include "about/info.h"

#include "about/versioncaptions.h"
#include "app/twips.h"
#include "version.h"

#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// The named fonts may be missing; the sans-serif hint lets the system
// substitute a like one.
QFont sansFont(const QString &family, qreal points, bool bold = false)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel *addLabel(QWidget *in, const QString &name, const QFont &font, int left, int top)
{
    auto *label = new QLabel(in);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    label->move(twipsToPixels(left), twipsToPixels(top));
    return label;
}

// The label takes the size of its text and keeps its left and top.
void setCaptionSizedToText(QLabel *label, const QString &caption)
{
    label->setText(caption);
    label->adjustSize();
}

} // namespace

Info::Info()
{
    setObjectName(u"Info"_s);
    // A fixed dialog frame with an empty caption: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsToPixels(7380), twipsToPixels(3015));
    QPalette workspace = palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    setPalette(workspace);
    createFrame();
    createHint();
    Form_Load();
}

void Info::createFrame()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(u"Frame1"_s);
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    setGeometryTwips(Frame1, 150, 60, 7080, 2475);
    createFrameLabels();

    img1 = new QLabel(Frame1);
    img1->setObjectName(u"img1"_s);
    img1->setPixmap(QPixmap(u":/taufwerk/logo.jpg"_s));
    img1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometryTwips(img1, 3120, 1320, 3810, 1035);

    // Front to back: the white name over its dark shadow, "Design by:" over
    // the logo's corner, the logo rearmost.
    for (QWidget *control : {Label2, lbl0[1], lblBuildNo, lblSoftwareText, lbl0[0], lblSoftwareDate,
                             lblSoftwareVersion, lblSoftwareName, img1})
        control->lower();
}

void Info::createFrameLabels()
{
    const QFont title = sansFont(u"Microsoft Sans Serif"_s, 27.75, true);
    const QFont text = sansFont(u"Arial"_s, 12);

    Label2 = addLabel(Frame1, u"Label2"_s, title, 200, 200);
    setTextColour(Label2, Qt::white);
    setCaptionSizedToText(Label2, u"Taufwerk"_s);

    lbl0[1] = addLabel(Frame1, u"lbl0_1"_s, sansFont(u"Arial"_s, 14.25), 4800, 840);
    setTextColour(lbl0[1], QColor(0, 0, 255));
    lbl0[1]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A reserved name that no real site uses, short enough to fit the frame.
    setCaptionSizedToText(lbl0[1], u"taufwerk.test"_s);

    lblBuildNo = addLabel(Frame1, u"lblBuildNo"_s, text, 240, 2040);

    lblSoftwareText = addLabel(Frame1, u"lblSoftwareText"_s, text, 240, 840);
    lblSoftwareText->setText(u"Einfaches Umbenennungs Programm"_s);
    lblSoftwareText->resize(twipsToPixels(4575), twipsToPixels(375));

    lbl0[0] = addLabel(Frame1, u"lbl0_0"_s, sansFont(u"Arial"_s, 8.25), 3240, 1440);
    setCaptionSizedToText(lbl0[0], u"Design by:"_s);

    lblSoftwareDate = addLabel(Frame1, u"lblSoftwareDate"_s, text, 240, 1680);
    setCaptionSizedToText(lblSoftwareDate, u"Datum   : Dezember 2006"_s);

    lblSoftwareVersion = addLabel(Frame1, u"lblSoftwareVersion"_s, text, 240, 1320);

    lblSoftwareName = addLabel(Frame1, u"lblSoftwareName"_s, title, 240, 240);
    setCaptionSizedToText(lblSoftwareName, u"Taufwerk"_s);
}

void Info::createHint()
{
    Label1 = addLabel(this, u"Label1"_s, sansFont(u"MS Sans Serif"_s, 9.75, true), 240, 2640);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setText(u"Zum Verlassen eine Taste drücken !"_s);
    Label1->resize(twipsToPixels(6975), twipsToPixels(255));
}

// Runs once, before the dialog is first shown. The numbers come from the
// program's version record, generated from the build's project version.
void Info::Form_Load()
{
    setCaptionSizedToText(lblSoftwareVersion,
                          versionCaption(TaufwerkVersion::major, TaufwerkVersion::minor));
    setCaptionSizedToText(lblBuildNo, buildCaption(TaufwerkVersion::revision));
}

// Keys that yield no character (arrows, function keys, a modifier alone)
// leave the dialog open.
void Info::keyPressEvent(QKeyEvent *event)
{
    if (event->text().isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    Form_KeyPress();
}

void Info::Form_KeyPress()
{
    close();
}

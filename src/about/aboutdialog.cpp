#include "about/aboutdialog.h"

#include "about/versioncaptions.h"
#include "common/twips.h"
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

AboutDialog::AboutDialog()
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
    showVersion();
}

void AboutDialog::createFrame()
{
    m_frame = new QFrame(this);
    m_frame->setObjectName(u"Frame1"_s);
    m_frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    setGeometryTwips(m_frame, 150, 60, 7080, 2475);
    createFrameLabels();

    m_logo = new QLabel(m_frame);
    m_logo->setObjectName(u"img1"_s);
    m_logo->setPixmap(QPixmap(u":/taufwerk/logo.jpg"_s));
    m_logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometryTwips(m_logo, 3120, 1320, 3810, 1035);

    // Front to back: the white name over its dark shadow, "Design by:" over
    // the logo's corner, the logo rearmost.
    for (QWidget *control : {m_name, m_site, m_build, m_description, m_designedBy, m_date,
                             m_version, m_nameShadow, m_logo})
        control->lower();
}

void AboutDialog::createFrameLabels()
{
    const QFont title = sansFont(u"Microsoft Sans Serif"_s, 27.75, true);
    const QFont text = sansFont(u"Arial"_s, 12);

    m_name = addLabel(m_frame, u"Label2"_s, title, 200, 200);
    setTextColour(m_name, Qt::white);
    setCaptionSizedToText(m_name, u"Taufwerk"_s);

    m_site = addLabel(m_frame, u"lbl0_1"_s, sansFont(u"Arial"_s, 14.25), 4800, 840);
    setTextColour(m_site, QColor(0, 0, 255));
    m_site->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A reserved name that no real site uses, short enough to fit the frame.
    setCaptionSizedToText(m_site, u"taufwerk.test"_s);

    m_build = addLabel(m_frame, u"lblBuildNo"_s, text, 240, 2040);

    m_description = addLabel(m_frame, u"lblSoftwareText"_s, text, 240, 840);
    m_description->setText(u"Einfaches Umbenennungs Programm"_s);
    m_description->resize(twipsToPixels(4575), twipsToPixels(375));

    m_designedBy = addLabel(m_frame, u"lbl0_0"_s, sansFont(u"Arial"_s, 8.25), 3240, 1440);
    setCaptionSizedToText(m_designedBy, u"Design by:"_s);

    m_date = addLabel(m_frame, u"lblSoftwareDate"_s, text, 240, 1680);
    setCaptionSizedToText(m_date, u"Datum   : Dezember 2006"_s);

    m_version = addLabel(m_frame, u"lblSoftwareVersion"_s, text, 240, 1320);

    m_nameShadow = addLabel(m_frame, u"lblSoftwareName"_s, title, 240, 240);
    setCaptionSizedToText(m_nameShadow, u"Taufwerk"_s);
}

void AboutDialog::createHint()
{
    m_hint = addLabel(this, u"Label1"_s, sansFont(u"MS Sans Serif"_s, 9.75, true), 240, 2640);
    m_hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_hint->setText(u"Zum Verlassen eine Taste drücken !"_s);
    m_hint->resize(twipsToPixels(6975), twipsToPixels(255));
}

// The numbers come from the program's version record, generated from the
// build's project version.
void AboutDialog::showVersion()
{
    setCaptionSizedToText(m_version,
                          versionCaption(TaufwerkVersion::major, TaufwerkVersion::minor));
    setCaptionSizedToText(m_build, buildCaption(TaufwerkVersion::revision));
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

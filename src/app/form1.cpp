#include "app/form1.h"

#include "about/info.h"
#include "app/filelistmodel.h"
#include "app/filelistview.h"
#include "app/messagebox.h"
#include "app/previewmarks.h"
#include "app/singlelinevalidator.h"
#include "app/twips.h"
#include "export/exportlocation.h"
#include "intake/dropintake.h"
#include "intake/droplistview.h"
#include "intake/extensionproposal.h"
#include "rename/pathparts.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

template <typename Control>
Control *named(Control *control, const QString &name, const QString &toolTip = {})
{
    control->setObjectName(name);
    if (!toolTip.isEmpty()) {
        control->setToolTip(toolTip);
        // Screen readers get the tooltip too; item views do not pass it on.
        control->setAccessibleDescription(toolTip);
    }
    return control;
}

void setUpList(QListView *list, int column)
{
    list->setModelColumn(column);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setTextElideMode(Qt::ElideNone);
    // Both lists show the same rows side by side only while their viewports
    // are equally high: a scroll bar that only long paths bring would take
    // rows from one list and not from the other.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The desktop's own font at the classic dialog size: the window's geometry was
// drawn for it, and every caption fits its control at that size.
QFont dialogFont(QFont desktop)
{
    desktop.setStyleHint(QFont::SansSerif);
    desktop.setPointSize(8);
    return desktop;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent), m_model(new FileListModel(QDir::separator(), this)),
      m_ownMessageBox(std::make_unique<QtMessageBox>(this)), m_messageBox(m_ownMessageBox.get()),
      m_exportDirectory(ExportLocation::directory())
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Taufwerk"_s);
    setWindowIcon(QIcon(u":/taufwerk/taufwerk.png"_s));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(dialogFont(QApplication::font()));
    resize(twipsToPixels(6885), twipsToPixels(6960));
    createControls();
    createHelpPanel();
    wireEvents();
    setTabOrder();
    List_Name->setFocus();
}

Form1::~Form1() = default;

void Form1::setMessageBox(MessageBox *box)
{
    m_messageBox = box ? box : m_ownMessageBox.get();
}

void Form1::createControls()
{
    List_Name =
        named(new DropListView(this), u"List_Name"_s, u"Liste mit umzubenennenden Dateien"_s);
    List_Name->setModel(m_model);
    setUpList(List_Name, FileListModel::PathColumn);
    List_Name->setAccessibleName(u"Dateiliste"_s);
    setGeometryTwips(List_Name, 0, 0, 6855, 1230);

    Text_preview = named(new QLineEdit(this), u"Text_preview"_s, u"Eingabemaske"_s);
    setGeometryTwips(Text_preview, 0, 1320, 5775, 285);
    Text_Type = named(new QLineEdit(this), u"Text_Type"_s, u"neue Endung"_s);
    setGeometryTwips(Text_Type, 6240, 1320, 615, 285);
    // Neither box has a length limit, each keeps to one line, and neither
    // takes drops: files reach the program through the file list only.
    for (QLineEdit *box : {Text_preview, Text_Type}) {
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setValidator(new SingleLineValidator(box));
        box->setAcceptDrops(false);
    }

    List_Preview = named(new FileListView(this), u"List_Preview"_s, u"Vorschaufenster"_s);
    List_Preview->setModel(m_model);
    setUpList(List_Preview, FileListModel::NewNameColumn);
    List_Preview->setAccessibleName(u"Vorschau"_s);
    setGeometryTwips(List_Preview, 0, 1680, 6855, 1230);

    const QString exportTip = u"Datei liste wird ausgegeben"_s;
    Cmd_Umbenennen = named(new QPushButton(u"Umbenennen"_s, this), u"Cmd_Umbenennen"_s);
    setGeometryTwips(Cmd_Umbenennen, 0, 4560, 6855, 375);
    Cmd_ListeExp =
        named(new QPushButton(u"Liste exportieren"_s, this), u"Cmd_ListeExp"_s, exportTip);
    setGeometryTwips(Cmd_ListeExp, 0, 4960, 5715, 375);
    Cmd_Datei = named(new QPushButton(u"Öffne Datei"_s, this), u"Cmd_Datei"_s, exportTip);
    setGeometryTwips(Cmd_Datei, 5760, 4960, 1095, 375);
    Cmd_Datei->setEnabled(false);
    Cmd_Reset = named(new QPushButton(u"Felder löschen"_s, this), u"Cmd_Reset"_s);
    setGeometryTwips(Cmd_Reset, 0, 5400, 6855, 375);
    Cmd_Info = named(new QPushButton(u"Info"_s, this), u"Cmd_Info"_s);
    setGeometryTwips(Cmd_Info, 0, 6000, 6855, 375);
    Cmd_Ende = named(new QPushButton(u"Ende"_s, this), u"Cmd_Ende"_s);
    setGeometryTwips(Cmd_Ende, 0, 6480, 6855, 375);
    // Enter and Escape must trigger no button.
    for (QPushButton *button :
         {Cmd_Umbenennen, Cmd_ListeExp, Cmd_Datei, Cmd_Reset, Cmd_Info, Cmd_Ende})
        button->setAutoDefault(false);

    Label_dot = named(new QLabel(u"."_s, this), u"Label_dot"_s);
    QFont dotFont(u"MS Sans Serif"_s, 18, QFont::Bold);
    dotFont.setStyleHint(QFont::SansSerif);
    Label_dot->setFont(dotFont);
    Label_dot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setGeometryTwips(Label_dot, 5880, 1200, 255, 375);

    Line2 = named(new QFrame(this), u"Line2"_s);
    Line2->setFrameShape(QFrame::HLine);
    Line2->setFrameShadow(QFrame::Plain);
    Line2->setLineWidth(1);
    // The line runs along the middle row of a frame three pixels high: at a
    // fractional screen scale a frame one pixel high can round to no row of
    // the screen at all, and the line vanishes.
    Line2->setGeometry(0, twipsToPixels(5880) - 1, twipsToPixels(6840) + 1, 3);
}

void Form1::createHelpPanel()
{
    Label1 = named(new QLabel(this), u"Label1"_s);
    Label1->setFrameShape(QFrame::Box);
    Label1->setFrameShadow(QFrame::Plain);
    Label1->setAutoFillBackground(true);
    QPalette panel = Label1->palette();
    panel.setColor(QPalette::Window, panel.color(QPalette::ToolTipBase));
    panel.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    Label1->setPalette(panel);
    setGeometryTwips(Label1, 0, 3000, 6855, 1455);

    // The blanks line the arrows up; they are part of the texts.
    const QString captions[] = {
        u" /a#AnzStellen/e  -> Durchzählen ab 0, Anzahl Stellen 1..9"_s,
        u"/a+Zahl/e             -> Durchzählen ab Zahl, z.B. zählen ab 12 mit drei Stellen -> Zahl = \"012\""_s,
        u" ?                          -> ein Zeichen übernehmen"_s,
        u" !                           -> ein Zeichen löschen"_s,
        u" *                           -> restliche Zeichen übernehmen"_s,
    };
    QLabel **labels[] = {&Label2, &Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 5; ++i) {
        QLabel *label = named(new QLabel(captions[i], this), u"Label%1"_s.arg(i + 2));
        label->setTextFormat(Qt::PlainText);
        setGeometryTwips(label, 120, 3120 + 240 * i, 6615, 255);
        label->raise(); // in front of the panel
        *labels[i] = label;
    }
}

void Form1::wireEvents()
{
    m_marks = new PreviewMarks(m_model, List_Name, this);
    connect(List_Name, &DropListView::dropped, this, &Form1::List_Name_OLEDragDrop);
    // The current row alone is no selection: Qt makes row 0 current when the
    // list takes the focus, without selecting it.
    connect(List_Name->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Form1::List_Name_Click);
    connect(List_Name, &QAbstractItemView::clicked, this, &Form1::List_Name_Click);
    connect(List_Name->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &Form1::List_Name_Scroll);
    connect(List_Preview->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &Form1::List_Preview_Scroll);
    Text_preview->installEventFilter(this);
    Text_Type->installEventFilter(this);
    // Whatever the box is given next replaces what the drops proposed.
    connect(Text_Type, &QLineEdit::textChanged, this, [this] { m_emptyExtensionProposed = false; });
    connect(Cmd_Umbenennen, &QPushButton::clicked, this, &Form1::Cmd_Umbenennen_Click);
    connect(Cmd_ListeExp, &QPushButton::clicked, this, &Form1::Cmd_ListeExp_Click);
    connect(Cmd_Datei, &QPushButton::clicked, this, &Form1::Cmd_Datei_Click);
    connect(Cmd_Reset, &QPushButton::clicked, this, &Form1::Cmd_Reset_Click);
    connect(Cmd_Info, &QPushButton::clicked, this, &Form1::Cmd_Info_Click);
    connect(Cmd_Ende, &QPushButton::clicked, this, &Form1::Cmd_Ende_Click);
}

void Form1::setTabOrder()
{
    const QWidget *order[] = {List_Name,    Text_preview, Text_Type, List_Preview, Cmd_Umbenennen,
                              Cmd_ListeExp, Cmd_Datei,    Cmd_Reset, Cmd_Info,     Cmd_Ende};
    for (QWidget *control : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label_dot)})
        control->setFocusPolicy(Qt::NoFocus);
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget *>(order[i - 1]), const_cast<QWidget *>(order[i]));
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Every key released in the mask box or the extension box counts, auto-repeat
// included, also keys that change nothing.
bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        if (watched == Text_preview)
            Text_preview_KeyUp();
        else if (watched == Text_Type)
            Text_Type_KeyUp();
    }
    return QWidget::eventFilter(watched, event);
}

// A click on the selected row copies it again, after a click in the preview
// selected another row there.
void Form1::List_Name_Click()
{
    const QModelIndexList selected = List_Name->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        List_Preview->clearSelection();
        return;
    }
    List_Preview->setCurrentIndex(
        m_model->index(selected.first().row(), FileListModel::NewNameColumn));
}

void Form1::List_Name_Scroll()
{
    List_Preview->verticalScrollBar()->setValue(List_Name->verticalScrollBar()->value());
}

void Form1::List_Preview_Scroll()
{
    List_Name->verticalScrollBar()->setValue(List_Preview->verticalScrollBar()->value());
}

void Form1::Cmd_Reset_Click()
{
    m_model->clear();
    Text_Type->clear();
    m_emptyExtensionProposed = false;
}

// The dialog gets no owner: the main window stays usable, and the dialog
// keeps the program running after the main window has closed.
void Form1::Cmd_Info_Click()
{
    if (!m_info)
        m_info = new Info;
    m_info->show();
    m_info->raise();
    m_info->activateWindow();
}

void Form1::Cmd_Ende_Click()
{
    close();
}

void Form1::List_Name_OLEDragDrop(const QMimeData *dropData)
{
    takeFiles(droppedPaths(dropData));
}

void Form1::takeFiles(const PathBatch &paths)
{
    if (paths.isEmpty())
        return;
    const QString box = Text_Type->text();
    ExtensionProposal proposal{box, box.isEmpty() && !m_emptyExtensionProposed};
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QStringView path = paths.at(i);
        proposal =
            proposedExtension(proposal, PathParts::of(path, QDir::separator()).extension(path));
    }
    m_model->addRows(paths);
    // The rows now hold the names "Umbenennen" would use: check those.
    m_marks->check();
    if (proposal.text != box)
        Text_Type->setText(proposal.text);
    m_emptyExtensionProposed = proposal.text.isEmpty();
}

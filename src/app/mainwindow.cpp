// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "about/aboutdialog.h"
#include "app/droplistview.h"
#include "app/filelistmodel.h"
#include "app/filepicker.h"
#include "app/helpline.h"
#include "app/messageboxprompt.h"
#include "app/previewmarks.h"
#include "app/singlelinevalidator.h"
#include "common/twips.h"
#include "export/exportlocation.h"
#include "intake/extensionproposal.h"
#include "rename/pathparts.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The desktop's own font at the classic dialog size: the window's geometry was
// drawn for it, and every caption fits its control at that size.
QFont dialogFont(QFont desktop)
{
    desktop.setStyleHint(QFont::SansSerif);
    desktop.setPointSize(8);
    return desktop;
}

// Every size the desktop may ask for: a task switcher or a large title bar
// would blow up the 16-pixel picture.
QIcon programIcon()
{
    QIcon icon(u":/taufwerk/taufwerk.png"_s);
    for (const int size : {32, 48, 64, 128, 256})
        icon.addFile(u":/taufwerk/icons/taufwerk-%1.png"_s.arg(size));
    return icon;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent), m_model(new FileListModel(QDir::separator(), this)),
      m_ownPrompt(std::make_unique<MessageBoxPrompt>(this)), m_prompt(m_ownPrompt.get()),
      m_ownPicker(std::make_unique<SystemFilePicker>()), m_picker(m_ownPicker.get()),
      m_exportDirectory(ExportLocation::directory()), m_lastBatch(QDir::separator())
{
    const ControlDesign &window = design(Control::Window);
    setObjectName(window.objectName.toString());
    setWindowTitle(window.caption.toString());
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(dialogFont(QApplication::font()));
    resize(twipsToPixels(window.twips.width), twipsToPixels(window.twips.height));
    createControls();
    connectHandlers();
    setUpKeys();
    m_fileList->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::setUserPrompt(UserPrompt *prompt)
{
    m_prompt = prompt ? prompt : m_ownPrompt.get();
}

// In the order of the design, which Qt takes as the tab order as well.
void MainWindow::createControls()
{
    for (const ControlDesign &control : WindowDesign)
        m_controls[std::size_t(control.control)] = createControl(control);
    setUpLists();
    setUpBoxes();
    setUpButtons();
    setUpDot();
    setUpHelpPanel();
    setUpSeparator();
}

QWidget *MainWindow::createControl(const ControlDesign &design)
{
    const QString caption = design.caption.toString();
    QWidget *control = nullptr;
    switch (design.kind) {
    case ControlKind::Window:
        return this;
    case ControlKind::FileList:
        control = m_fileList = new DropListView(this);
        break;
    case ControlKind::PreviewList:
        control = m_previewList = new ListColumnView(this);
        break;
    case ControlKind::LineEdit:
        control = new QLineEdit(caption, this);
        break;
    case ControlKind::Button:
        control = new QPushButton(caption, this);
        break;
    case ControlKind::Label:
        control = new QLabel(caption, this);
        break;
    case ControlKind::HelpLine:
        control = new HelpLine(caption, this);
        break;
    case ControlKind::Line:
        control = new QFrame(this);
        break;
    }
    control->setObjectName(design.objectName.toString());
    if (!design.toolTip.isEmpty()) {
        control->setToolTip(design.toolTip.toString());
        // Screen readers get the tooltip too; item views do not pass it on.
        control->setAccessibleDescription(control->toolTip());
    }
    const TwipsRect &twips = design.twips;
    // The line runs along the middle row of a frame three pixels high, both
    // end points drawn: at a fractional screen scale a frame one pixel high
    // can round to no row of the screen at all, and the line vanishes.
    if (design.kind == ControlKind::Line)
        control->setGeometry(twipsToPixels(twips.left), twipsToPixels(twips.top) - 1,
                             twipsToPixels(twips.width) + 1, 3);
    else
        setGeometryTwips(control, twips);
    return control;
}

void MainWindow::setUpLists()
{
    const auto setUp = [this](ListColumnView *list, int column, const QString &accessibleName) {
        list->setModel(m_model);
        list->setModelColumn(column);
        list->setAccessibleName(accessibleName);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        list->setTextElideMode(Qt::ElideNone);
        // Both lists show the same rows side by side only while their
        // viewports are equally high: a scroll bar that only long paths bring
        // would take rows from one list and not from the other.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    };
    setUp(m_fileList, FileListModel::PathColumn, u"Dateiliste"_s);
    setUp(m_previewList, FileListModel::NewNameColumn, u"Vorschau"_s);
    // The preview's rows that "Umbenennen" will fail are marked as they change;
    // their names start where the others do.
    m_previewList->reserveIconPlace();
    m_marks = new PreviewMarks(m_model, m_fileList, this);
}

void MainWindow::setUpBoxes()
{
    m_maskEdit = static_cast<QLineEdit *>(control(Control::MaskEdit));
    m_extensionEdit = static_cast<QLineEdit *>(control(Control::ExtensionEdit));
    // Neither box has a length limit, each keeps to one line, and neither
    // takes drops: files reach the program through the file list only.
    for (QLineEdit *box : {m_maskEdit, m_extensionEdit}) {
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setValidator(new SingleLineValidator(box));
        box->setAcceptDrops(false);
    }
}

void MainWindow::setUpButtons()
{
    // Enter and Escape must trigger no button.
    for (QPushButton *button : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        button->setAutoDefault(false);
    button(Control::OpenListButton)->setEnabled(false);
}

void MainWindow::setUpDot()
{
    auto *dot = static_cast<QLabel *>(control(Control::Dot));
    QFont font(u"MS Sans Serif"_s, 18, QFont::Bold);
    font.setStyleHint(QFont::SansSerif);
    dot->setFont(font);
    dot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

// The help lines come after the panel in the design, so they lie in front of
// it, and their own background stays transparent. Text and background are a
// pair the desktop's theme chose to go together: the window's text colour on
// the tooltip background cannot be read under a dark theme.
void MainWindow::setUpHelpPanel()
{
    auto *panel = static_cast<QLabel *>(control(Control::HelpPanel));
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Plain);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::ToolTipBase);
    panel->setForegroundRole(QPalette::ToolTipText);
    QList<HelpLine *> lines;
    for (Control line : {Control::HelpLine1, Control::HelpLine2, Control::HelpLine3,
                         Control::HelpLine4, Control::HelpLine5}) {
        lines.append(static_cast<HelpLine *>(control(line)));
        lines.last()->setForegroundRole(QPalette::ToolTipText);
    }
    alignHelpLines(lines);
}

void MainWindow::setUpSeparator()
{
    auto *separator = static_cast<QFrame *>(control(Control::Separator));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setLineWidth(1);
}

QPushButton *MainWindow::button(Control control) const
{
    return static_cast<QPushButton *>(this->control(control));
}

void MainWindow::connectHandlers()
{
    connect(m_fileList, &DropListView::filesReceived, this,
            [this](const PathBatch &paths) { listFiles(paths); });
    // The current row alone is no selection: Qt makes row 0 current when the
    // list takes the focus, without selecting it.
    connect(m_fileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::followFileListSelection);
    connect(m_fileList, &QAbstractItemView::clicked, this, &MainWindow::followFileListSelection);
    connect(m_fileList->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MainWindow::scrollPreviewWithFileList);
    connect(m_previewList->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MainWindow::scrollFileListWithPreview);
    m_maskEdit->installEventFilter(this);
    m_extensionEdit->installEventFilter(this);
    // Whatever the box is given next replaces what the drops proposed.
    connect(m_extensionEdit, &QLineEdit::textChanged, this,
            [this] { m_emptyExtensionProposed = false; });
    const std::pair<Control, void (MainWindow::*)()> clicks[] = {
        {Control::RenameButton, &MainWindow::renameAll},
        {Control::ExportButton, &MainWindow::exportList},
        {Control::OpenListButton, &MainWindow::openList},
        {Control::ClearButton, &MainWindow::clearFields},
        {Control::AboutButton, &MainWindow::showAbout},
    };
    for (const auto &[control, handler] : clicks)
        connect(button(control), &QPushButton::clicked, this, handler);
    connect(button(Control::EndButton), &QPushButton::clicked, this, &QWidget::close);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Every key released in the mask box or the extension box counts, auto-repeat
// included, also keys that change nothing.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        if (watched == m_maskEdit)
            onMaskKeyReleased();
        else if (watched == m_extensionEdit)
            updatePreview();
    }
    return QWidget::eventFilter(watched, event);
}

// A click on the selected row copies it again, after a click in the preview
// selected another row there.
void MainWindow::followFileListSelection()
{
    const QModelIndexList selected = m_fileList->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        m_previewList->clearSelection();
        return;
    }
    m_previewList->setCurrentIndex(
        m_model->index(selected.first().row(), FileListModel::NewNameColumn));
}

void MainWindow::scrollPreviewWithFileList()
{
    m_previewList->verticalScrollBar()->setValue(m_fileList->verticalScrollBar()->value());
}

void MainWindow::scrollFileListWithPreview()
{
    m_fileList->verticalScrollBar()->setValue(m_previewList->verticalScrollBar()->value());
}

// The mask box keeps its text; the export file is not touched. The last
// batch can no longer be taken back.
void MainWindow::clearFields()
{
    m_model->clear();
    m_lastBatch.clear();
    m_lastMask.clear();
    m_extensionEdit->clear();
    m_emptyExtensionProposed = false;
}

// The dialog gets no owner: the main window stays usable, and the dialog
// keeps the program running after the main window has closed.
void MainWindow::showAbout()
{
    if (!m_about)
        m_about = new AboutDialog;
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void MainWindow::setFilePicker(FilePicker *picker)
{
    m_picker = picker ? picker : m_ownPicker.get();
}

void MainWindow::listFiles(const PathBatch &paths, FileListModel::Arrival arrival)
{
    if (paths.isEmpty())
        return;
    if (m_renaming) {
        m_heldBack.append(paths);
        return;
    }
    const QString box = m_extensionEdit->text();
    ExtensionProposal proposal{box, box.isEmpty() && !m_emptyExtensionProposed};
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QStringView name = paths.name(i);
        proposal =
            proposedExtension(proposal, PathParts::of(name, QDir::separator()).extension(name));
    }
    m_model->addRows(paths, arrival);
    if (proposal.text != box)
        m_extensionEdit->setText(proposal.text);
    m_emptyExtensionProposed = proposal.text.isEmpty();
    followMask();
}

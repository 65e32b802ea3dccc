// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include "app/previewmarks.h"
#include "startup/handoverserver.h"
#include "startup/window/filehandover.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

WindowDriver::WindowDriver()
{
    m_names = m_app.fileList();
    m_preview = m_app.previewList();
    for (QListView *list : {m_names, m_preview})
        list->viewport()->installEventFilter(this);
    m_marks = m_app.window()->findChild<PreviewMarks *>();
    // Marks change no names: a change without the names' role is theirs.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (!roles.contains(Qt::DisplayRole))
                    m_marksArrived = true;
            });
    if (!m_app.show())
        qFatal("The main window was never shown");
    untilSettled(QElapsedTimer(), {});
}

WindowDriver::~WindowDriver() = default;

FileListModel *WindowDriver::model() const
{
    return m_app.model();
}

qsizetype WindowDriver::rows() const
{
    return model()->size();
}

bool WindowDriver::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && paintCounts()) {
        m_painted.insert(watched);
        ++m_paints;
    }
    return QObject::eventFilter(watched, event);
}

// A check's paints come after its marks. An action's come before the marks of
// the check it started, unless those arrive before it has shown everything.
bool WindowDriver::paintCounts() const
{
    if (m_timingMarks)
        return m_marksArrived;
    return !m_marksArrived ||
           std::any_of(m_mustPaint.begin(), m_mustPaint.end(),
                       [this](const QWidget *w) { return !m_painted.contains(w); });
}

// Runs the event loop until no event is left; every widget in mustPaint must
// have painted by then. The time is taken after the last pass that painted
// (a repaint after a delayed layout counts), or, when nothing has to paint,
// after the last pass that had work.
qint64 WindowDriver::untilSettled(const QElapsedTimer &timer,
                                  const QList<const QWidget *> &mustPaint)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const auto now = [&] { return timer.isValid() ? timer.nsecsElapsed() : 0; };
    qint64 elapsed = now();
    m_mustPaint = mustPaint;
    // Work posted by the last pass shows up in the next one.
    for (int idlePasses = 0; idlePasses < 2;) {
        const qsizetype paintsBefore = m_paints;
        const bool busy = dispatcher->processEvents(QEventLoop::AllEvents);
        if (mustPaint.isEmpty() ? busy : m_paints != paintsBefore)
            elapsed = now();
        idlePasses = busy ? 0 : idlePasses + 1;
    }
    for (const QWidget *widget : mustPaint) {
        if (!m_painted.contains(widget))
            qFatal("%s did not repaint", qPrintable(widget->parentWidget()->objectName()));
    }
    return elapsed;
}

qint64 WindowDriver::drop(const QMimeData &data)
{
    startAction();
    QElapsedTimer timer;
    timer.start();
    if (!TestSupport::drop(m_names, data))
        qFatal("The file list refused the drop");
    return untilSettled(timer, {m_names->viewport(), m_preview->viewport()});
}

bool WindowDriver::listenForHandOvers()
{
    return !(new FileHandOver(m_app.window(), HandOverServer::name()))->listenFailure();
}

qint64 WindowDriver::handOver(const std::function<std::future<bool>()> &start, qsizetype rows)
{
    startAction();
    QElapsedTimer timer;
    timer.start();
    std::future<bool> started = start();
    // A window that lists the files later than the last start ends is given
    // a minute.
    QElapsedTimer waiting;
    waiting.start();
    const auto startsRunning = [&] {
        return started.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    };
    // The starts' end posts no event: a timer wakes the loop to look.
    QTimer look;
    look.start(5);
    while ((startsRunning() || this->rows() < rows) && waiting.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (startsRunning() || !started.get())
        qFatal("A start of taufwerk did not hand its files over");
    if (this->rows() != rows)
        qFatal("The window listed %lld of %lld handed-over files", qlonglong(this->rows()),
               qlonglong(rows));
    return untilSettled(timer, {m_names->viewport(), m_preview->viewport()});
}

void WindowDriver::typeAllButLastKey(const QString &mask)
{
    m_app.maskEdit()->setFocus();
    m_app.maskEdit()->setText(mask.chopped(1));
    untilSettled(QElapsedTimer(), {});
    startAction();
}

void WindowDriver::startAction()
{
    m_painted.clear();
    m_marksArrived = false;
}

// The marks that the key's check brings later are no part of the key's cost.
qint64 WindowDriver::typeLastKey(const QString &mask)
{
    typeAllButLastKey(mask);
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(m_app.maskEdit(), mask.back().toLatin1());
    return untilSettled(timer, {m_preview->viewport()});
}

qint64 WindowDriver::typeLastKeyUntilMarked(const QString &mask)
{
    waitForMarks();
    typeAllButLastKey(mask);
    m_timingMarks = true;
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(m_app.maskEdit(), mask.back().toLatin1());
    while (m_marks->isChecking())
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 elapsed = untilSettled(timer, {m_preview->viewport()});
    m_timingMarks = false;
    return elapsed;
}

void WindowDriver::waitForMarks()
{
    while (m_marks->isChecking())
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
    untilSettled(QElapsedTimer(), {});
}

qsizetype WindowDriver::markedRows() const
{
    qsizetype marked = 0;
    for (qsizetype row = 0; row < rows(); ++row)
        marked += model()->fails(row);
    return marked;
}

// Clicks the button with a fresh record of what painted, timed from just
// before the click.
QElapsedTimer WindowDriver::click(Control button)
{
    startAction();
    QElapsedTimer timer;
    timer.start();
    m_app.click(button);
    return timer;
}

qint64 WindowDriver::clickRename()
{
    const QElapsedTimer timer = click(Control::RenameButton);
    // Lists left as they were (no rename happened) have nothing to repaint.
    if (rows() != 0)
        return untilSettled(timer, {});
    return untilSettled(timer, {m_names->viewport(), m_preview->viewport()});
}

qint64 WindowDriver::takeBack()
{
    // The batch's progress box may have taken the focus from the window, and
    // the key goes to the file list only once the window has it back.
    m_app.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(m_app.window()))
        qFatal("The main window was not given the focus back");
    m_names->setFocus();
    startAction();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(m_names, Qt::Key_Z, Qt::ControlModifier);
    return untilSettled(timer, {m_names->viewport(), m_preview->viewport()});
}

qint64 WindowDriver::clickExport()
{
    return untilSettled(click(Control::ExportButton), {});
}

void WindowDriver::clear()
{
    m_app.click(Control::ClearButton);
    untilSettled(QElapsedTimer(), {});
}

void WindowDriver::showPlainNames()
{
    m_app.maskEdit()->setText(u"*"_s);
    QTest::keyRelease(m_app.maskEdit(), Qt::Key_Shift);
    untilSettled(QElapsedTimer(), {});
}

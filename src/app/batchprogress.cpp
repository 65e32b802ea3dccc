#include "app/batchprogress.h"

#include "common/interfacelocale.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 refreshEveryMs = 100;
}

BatchProgress::BatchProgress(QWidget *window, qsizetype total, int showAfterMs)
    : m_window(window), m_total(total), m_nextRefreshMs(showAfterMs)
{
    m_clock.start();
}

BatchProgress::~BatchProgress() = default;

void BatchProgress::refresh(qsizetype done)
{
    const qint64 elapsed = m_clock.elapsed();
    if (elapsed < m_nextRefreshMs)
        return;
    if (!m_dialog)
        createDialog();
    m_bar->setValue(int(done));
    // The bar's own %v and %m leave out the thousands' points.
    m_bar->setFormat(u"%1 von %2"_s.arg(countText(done), countText(m_total)));
    m_nextRefreshMs = elapsed + refreshEveryMs;
    // Paint and answer the window system, but leave the user's input queued
    // until the batch is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BatchProgress::createDialog()
{
    m_dialog = std::make_unique<QDialog>(m_window, Qt::Dialog | Qt::CustomizeWindowHint |
                                                       Qt::WindowTitleHint);
    m_dialog->setWindowTitle(u"Umbenennen"_s);
    m_dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(m_dialog.get());
    layout->addWidget(new QLabel(u"Die Einträge werden umbenannt. Bitte warten …"_s));
    m_bar = new QProgressBar;
    m_bar->setRange(0, int(m_total));
    layout->addWidget(m_bar);
    m_dialog->show();
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/batchprogress.h"

#include "common/interfacelocale.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 refreshEveryMs = 100;

// Escape and the window system's close stop the batch like the button, and
// the dialog stays until the batch has ended: it goes with the batch.
class ProgressDialog : public QDialog {
public:
    ProgressDialog(QWidget *window, bool *cancelled)
        : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          m_cancelled(cancelled)
    {
    }

    void reject() override { *m_cancelled = true; }

private:
    bool *m_cancelled;
};

} // namespace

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
    // Paint, answer the window system and hear "Abbrechen"; the window itself
    // is blocked by the dialog.
    QCoreApplication::processEvents();
}

void BatchProgress::createDialog()
{
    m_dialog = std::make_unique<ProgressDialog>(m_window, &m_cancelled);
    m_dialog->setWindowTitle(u"Umbenennen"_s);
    m_dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(m_dialog.get());
    layout->addWidget(new QLabel(u"Die Einträge werden umbenannt. Bitte warten …"_s));
    m_bar = new QProgressBar;
    m_bar->setRange(0, int(m_total));
    layout->addWidget(m_bar);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(u"Abbrechen"_s, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_dialog.get(), &QDialog::reject);
    layout->addWidget(buttons);
    m_dialog->show();
}

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <memory>

class QDialog;
class QProgressBar;
class QWidget;

// Shows how far a long batch has come, so that the window does not look hung,
// and lets the user stop it with "Abbrechen" (or Escape) after the row under
// way; a short batch never sees it. The dialog is modal to the window, so the
// user's input reaches the dialog alone, and the window's handlers do not run
// in between: the window holds back whatever else arrives until the batch ends.
class BatchProgress {
public:
    BatchProgress(QWidget *window, qsizetype total, int showAfterMs = 500);
    ~BatchProgress();

    // Cheap enough for every row: only every 16th row looks at the clock.
    void setDone(qsizetype done)
    {
        if ((done & 15) == 0)
            refresh(done);
    }
    // Whether the user asked to stop: the batch tries no further row.
    bool isCancelled() const { return m_cancelled; }

    QDialog *dialog() const { return m_dialog.get(); }

private:
    void refresh(qsizetype done);
    void createDialog();

    QWidget *m_window;
    qsizetype m_total;
    qint64 m_nextRefreshMs;
    QElapsedTimer m_clock;
    std::unique_ptr<QDialog> m_dialog;
    QProgressBar *m_bar = nullptr;
    bool m_cancelled = false;
};

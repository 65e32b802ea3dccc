// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mainwindowfixture.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>

#include <functional>
#include <future>

class PreviewMarks;
class QMimeData;

// The real main window, shown offscreen and used as a person would: it drops
// files on the list, types into the mask box and clicks buttons. Each timed
// action returns the nanoseconds from the action until the window has painted
// all that followed from it and has nothing left to do.
class WindowDriver : public QObject {
    Q_OBJECT

public:
    WindowDriver();
    ~WindowDriver() override;

    FileListModel *model() const;
    qsizetype rows() const;
    const TestSupport::RecordingPrompt &messages() { return m_app.prompt(); }
    // Where "Liste exportieren" writes: a temporary directory of the window's own.
    QString exportDirectory() const { return m_app.exportDirectory(); }
    QString exportPath() const { return m_app.exportPath(); }

    qint64 drop(const QMimeData &data);
    // Listens for the files of later starts, as the running Taufwerk; false
    // when it cannot.
    bool listenForHandOvers();
    // Calls start, which has later starts hand files over elsewhere while
    // this window takes them, and times it until rows are listed and painted.
    qint64 handOver(const std::function<std::future<bool>()> &start, qsizetype rows);
    // Puts all of mask but its last character into the mask box and types
    // that one, as the key that completes the mask.
    qint64 typeLastKey(const QString &mask);
    // The same, timed until the marks of the check that the key started are
    // painted.
    qint64 typeLastKeyUntilMarked(const QString &mask);
    qint64 clickRename();
    // Ctrl+Z on the file list: the last batch taken back, its rows listed again.
    qint64 takeBack();
    qint64 clickExport();

    // Untimed: "Felder löschen", and a preview showing each file's own name.
    void clear();
    void showPlainNames();
    // Untimed: until the latest check has shown its marks.
    void waitForMarks();
    qsizetype markedRows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 untilSettled(const QElapsedTimer &timer, const QList<const QWidget *> &mustPaint);
    QElapsedTimer click(Control button);
    void typeAllButLastKey(const QString &mask);
    void startAction();
    bool paintCounts() const;

    TestSupport::MainWindowFixture m_app;
    QListView *m_names = nullptr;
    QListView *m_preview = nullptr;
    QSet<const QObject *> m_painted; // since the last action
    qsizetype m_paints = 0;
    // A check's marks arrived since the last action: later paints are theirs,
    // not the action's.
    bool m_marksArrived = false;
    bool m_timingMarks = false;         // the paints that count are the marks'
    QList<const QWidget *> m_mustPaint; // in the action being timed

    PreviewMarks *m_marks = nullptr;
};

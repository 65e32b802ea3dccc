// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetree.h"
#include "outcomewords.h"
#include "rename/batchrename.h"
#include "rename/renamecheck.h"
#include "renamerows.h"
#include "testsupport.h"
#include "windowsrows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qt_windows.h>

using namespace Qt::StringLiterals;

// The marks and what "Umbenennen" then does, on Windows' real disk: each row
// is marked as it comes out, and fails for the reason its mark gave.
class TestRenameCheckWin : public QObject {
    Q_OBJECT

private slots:
    void marksMatchTheOutcome_data();
    void marksMatchTheOutcome();
};

namespace {

// The entries of the notation in filetree.h; a link is a symbolic link to a
// folder, as Windows makes one, where Qt would make a shortcut.
bool make(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const qsizetype arrow = entry.indexOf(u"->"_s);
        if (arrow < 0) {
            if (!FileTree::make(root, {entry}))
                return false;
            continue;
        }
        const QString path = QDir::toNativeSeparators(root + u'/' + entry.first(arrow));
        const QString target = QDir::toNativeSeparators(root + u'/' + entry.sliced(arrow + 2));
        if (!CreateSymbolicLinkW(reinterpret_cast<LPCWSTR>(path.utf16()),
                                 reinterpret_cast<LPCWSTR>(target.utf16()),
                                 SYMBOLIC_LINK_FLAG_DIRECTORY))
            return false;
    }
    return true;
}

} // namespace

void TestRenameCheckWin::marksMatchTheOutcome_data()
{
    WindowsRows::addColumns();
    WindowsRows::addRows();
}

void TestRenameCheckWin::marksMatchTheOutcome()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, newNames);
    QFETCH(QStringList, expected);

    const bool linked = std::any_of(entries.cbegin(), entries.cend(),
                                    [](const QString &entry) { return entry.contains(u"->"_s); });
    if (linked && TestSupport::underWine())
        QSKIP("Wine's symbolic link to a folder shows to Qt and the check as no folder at all");
    QTemporaryDir dir;
    if (!make(dir.path(), entries))
        QSKIP("No symbolic link to a folder can be made here");
    QStringList listed;
    for (const QString &path : paths)
        listed.append(QDir::toNativeSeparators(dir.filePath(path)));
    RenameCheck check;
    QSignalSpy finished(&check, &RenameCheck::finished);
    check.start(renameRows(listed, newNames));
    QVERIFY(finished.wait());
    const auto outcomes = finished.at(0).at(1).value<QList<RenameOutcome>>();
    QStringList marks;
    for (const RenameOutcome &outcome : outcomes)
        marks.append(describe(outcome));
    QCOMPARE(marks, expected);

    BatchRename batch(QDir::separator());
    const QList<BatchRename::RowEnd> ends = batch.renameAll(renameRows(listed, newNames));
    for (qsizetype row = 0; row < ends.size(); ++row) {
        const RenameOutcome &outcome = outcomes.at(row);
        QCOMPARE(ends.at(row).state == BatchRename::RowEnd::Failed, outcome.fails());
        // The system cannot know that an earlier row gave the name.
        if (outcome.fails() && outcome.kind() != RenameOutcome::TakenByEarlierRow)
            QCOMPARE(ends.at(row).failure.text, outcome.reason(newNames.at(row)));
        else
            QVERIFY(QFile::exists(QFileInfo(listed.at(row)).dir().filePath(newNames.at(row))));
    }
}

QTEST_GUILESS_MAIN(TestRenameCheckWin)
#include "tst_renamecheck_win.moc"

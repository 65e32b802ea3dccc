// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetree.h"
#include "heldfile_win.h"
#include "rename/batchrename.h"
#include "rename/renameentry.h"
#include "rename/renameplan.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <qt_windows.h>

using namespace Qt::StringLiterals;

namespace {

// Where a row runs: Windows' own drive, or a folder of the Linux side that
// Wine shows as Z:, or the same drive reached as a share.
enum class Place { DriveC, LinuxSide, Share };

// Any failure, where the code differs between Windows versions.
constexpr int AnyFailure = -1;

} // namespace

// The rename that never replaces, with real files, in paths spelt as the
// Windows shell hands them over: drive letter, "\" separators.
class TestRenameEntryWin : public QObject {
    Q_OBJECT

private slots:
    void rename_data();
    void rename();
    void samePathIsNothingToDo();

private:
    static QString root(Place place);
};

void TestRenameEntryWin::rename_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QStringList>("entries");
    // An entry another process holds open; "<deep>": the row runs in a folder
    // nested beyond Windows' old path limit.
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("notUnderWine"); // why Wine cannot show it; none: it can

    using L = QStringList;
    const QString keepsCase =
        u"Wine answers a case-only MoveFileExW as done but keeps the old spelling"_s;
    const std::pair<const char *, Place> places[] = {{"C:", Place::DriveC},
                                                     {"Z:", Place::LinuxSide}};
    for (const auto &[name, place] : places) {
        const auto row = [&, name = name, place = place](const char *what) -> QTestData & {
            return QTest::addRow("%s %s", name, what) << place;
        };
        const QString none;
        row("file") << L{u"a.txt"_s} << none << u"a.txt"_s << u"b.txt"_s << 0 << L{u"b.txt=a.txt"_s}
                    << QString();
        row("directory with its content") << L{u"d/"_s, u"d/f"_s} << none << u"d"_s << u"e"_s << 0
                                          << L{u"e/"_s, u"e/f=d/f"_s} << QString();
        row("into a subdirectory") << L{u"a"_s, u"d/"_s} << none << u"a"_s << u"d/b"_s << 0
                                   << L{u"d/"_s, u"d/b=a"_s} << QString();
        row("case only") << L{u"a.txt"_s} << none << u"a.txt"_s << u"A.TXT"_s << 0
                         << L{u"A.TXT=a.txt"_s} << keepsCase;
        row("case only, directory") << L{u"d/"_s, u"d/f"_s} << none << u"d"_s << u"D"_s << 0
                                    << L{u"D/"_s, u"D/f=d/f"_s} << keepsCase;
        row("umlauts") << L{u"ä.txt"_s} << none << u"ä.txt"_s << u"Übergröße.txt"_s << 0
                       << L{u"Übergröße.txt=ä.txt"_s} << QString();
        row("onto a file") << L{u"a"_s, u"b"_s} << none << u"a"_s << u"b"_s
                           << int(ERROR_ALREADY_EXISTS) << L{u"a=a"_s, u"b=b"_s} << QString();
        row("onto another file in other letter case")
            << L{u"a.txt"_s, u"b.txt"_s} << none << u"a.txt"_s << u"B.TXT"_s
            << int(ERROR_ALREADY_EXISTS) << L{u"a.txt=a.txt"_s, u"b.txt=b.txt"_s} << QString();
        row("onto a directory") << L{u"a"_s, u"d/"_s} << none << u"a"_s << u"d"_s
                                << int(ERROR_ALREADY_EXISTS) << L{u"a=a"_s, u"d/"_s} << QString();
        row("directory onto an empty directory")
            << L{u"d/"_s, u"e/"_s} << none << u"d"_s << u"e"_s << int(ERROR_ALREADY_EXISTS)
            << L{u"d/"_s, u"e/"_s} << QString();
        row("directory onto a file")
            << L{u"d/"_s, u"f"_s} << none << u"d"_s << u"f"_s << int(ERROR_ALREADY_EXISTS)
            << L{u"d/"_s, u"f=f"_s} << QString();
        row("missing") << L{u"a"_s} << none << u"x"_s << u"y"_s << int(ERROR_FILE_NOT_FOUND)
                       << L{u"a=a"_s} << QString();
        row("into a missing directory") << L{u"a"_s} << none << u"a"_s << u"none/a"_s
                                        << int(ERROR_PATH_NOT_FOUND) << L{u"a=a"_s} << QString();
        row("directory into itself")
            << L{u"d/"_s} << none << u"d"_s << u"d/e"_s << AnyFailure << L{u"d/"_s} << QString();
        row("name too long") << L{u"a"_s} << none << u"a"_s << QString(256, u'x') << AnyFailure
                             << L{u"a=a"_s} << QString();
        // Cut short at the NUL, these would name "b" and "a".
        row("NUL in the new name") << L{u"a"_s} << none << u"a"_s << u"b\0c"_s
                                   << int(ERROR_INVALID_NAME) << L{u"a=a"_s} << QString();
        row("file held open by another program")
            << L{u"a.txt"_s} << u"a.txt"_s << u"a.txt"_s << u"b.txt"_s
            << int(ERROR_SHARING_VIOLATION) << L{u"a.txt=a.txt"_s} << QString();
        // In a folder nested deep enough, see rename().
        row("path beyond 260 characters") << L{u"a.txt"_s} << u"<deep>"_s << u"a.txt"_s
                                          << u"b.txt"_s << 0 << L{u"b.txt=a.txt"_s} << QString();
    }
    // A share's path, "\\server\share\…", takes the same way.
    const QString none;
    QTest::newRow("share file") << Place::Share << L{u"a.txt"_s} << none << u"a.txt"_s << u"b.txt"_s
                                << 0 << L{u"b.txt=a.txt"_s} << QString();
    QTest::newRow("share onto a file")
        << Place::Share << L{u"a"_s, u"b"_s} << none << u"a"_s << u"b"_s
        << int(ERROR_ALREADY_EXISTS) << L{u"a=a"_s, u"b=b"_s} << QString();
    QTest::newRow("share path beyond 260 characters")
        << Place::Share << L{u"a.txt"_s} << u"<deep>"_s << u"a.txt"_s << u"b.txt"_s << 0
        << L{u"b.txt=a.txt"_s} << QString();
}

// A fresh folder for the rows of a place; empty when Wine cannot offer it.
QString TestRenameEntryWin::root(Place place)
{
    switch (place) {
    case Place::DriveC:
        return QDir::tempPath();
    case Place::LinuxSide:
        return QFileInfo(u"Z:/tmp"_s).isDir() ? u"Z:/tmp"_s : QString();
    case Place::Share: {
        const QString share = u"//localhost/"_s + QDir::tempPath().replace(u':', u'$');
        return QFileInfo(share).isDir() ? share : QString();
    }
    }
    return {};
}

void TestRenameEntryWin::rename()
{
    QFETCH(Place, place);
    QFETCH(QStringList, entries);
    QFETCH(QString, held);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, error);
    QFETCH(QStringList, after);
    QFETCH(QString, notUnderWine);
    if (!notUnderWine.isEmpty() && TestSupport::underWine())
        QSKIP(qPrintable(notUnderWine));

    const QString folder = root(place);
    if (folder.isEmpty())
        QSKIP(place == Place::Share ? "Wine offers no administrative share (\\\\localhost\\C$)"
                                    : "Wine shows no Linux folder as Z:\\tmp here");
    QTemporaryDir temporary(folder + u"/row-XXXXXX"_s);
    QVERIFY(temporary.isValid());
    const bool deep = held == u"<deep>"_s;
    const QDir dir(deep ? temporary.filePath(FileTree::deepFolder()) : temporary.path());
    QVERIFY(!deep || (dir.mkpath(u"."_s) && dir.path().size() > MAX_PATH));
    QVERIFY(FileTree::make(dir.path(), entries));
    std::unique_ptr<HeldFile> holder;
    if (!held.isEmpty() && !deep) {
        holder = std::make_unique<HeldFile>(TestSupport::builtProgram(FILEHOLDER),
                                            QDir::toNativeSeparators(dir.filePath(held)));
        QVERIFY(holder->isHeld());
    }
    const std::optional<Failure> failure = EntryRenamer().rename(
        QDir::toNativeSeparators(dir.filePath(from)), QDir::toNativeSeparators(dir.filePath(to)));
    holder.reset();
    if (error == AnyFailure)
        QVERIFY(failure);
    else
        QCOMPARE(failure ? failure->error.number : 0, error);
    QCOMPARE(FileTree::list(dir.path()), after);
}

// Not even looked up: a path that names nothing is still nothing to do.
void TestRenameEntryWin::samePathIsNothingToDo()
{
    QTemporaryDir dir;
    const QString gone = QDir::toNativeSeparators(dir.filePath(u"gone"_s));
    QString newPath;
    QCOMPARE(planRename(gone, u"gone", u'\\', newPath).kind, RenamePlan::Unchanged);
    QVERIFY(!BatchRename(u'\\').renameRow(gone, u"gone"_s));
}

QTEST_GUILESS_MAIN(TestRenameEntryWin)
#include "tst_renameentry_win.moc"

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/failure.h"
#include "rename/renameplan.h"

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

// What one row asks of the disk, decided from its names alone.
class TestRenamePlan : public QObject {
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void newNameFaults_data();
    void newNameFaults();
};

// What a row asks of the disk, from its names alone: the new path to try, or
// why nothing is tried.
void TestRenamePlan::plan_data()
{
    QTest::addColumn<QString>("oldPath");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("outcome"); // the new path, or the reason

    using P = RenamePlan;
    // The new name takes the place of the last part after the separator, and the folder part
    // stays: "/d/a.txt" with "b.txt" gives "/d/b.txt".
    QTest::newRow("new name") << u"/d/a.txt"_s << u"b.txt"_s << int(P::Try) << u"/d/b.txt"_s;
    QTest::newRow("into a subfolder") << u"/d/a"_s << u"sub/b"_s << int(P::Try) << u"/d/sub/b"_s;
    // With no separator in the old path there is no folder to keep, so the new path is the new
    // name alone.
    QTest::newRow("no folder part") << u"a"_s << u"b"_s << int(P::Try) << u"b"_s;
    QTest::newRow("empty new name") << u"/d/a"_s << QString() << int(P::Skip) << QString();
    // The old path holds a NUL, yet the row expects Skip, so an empty new name is decided before
    // any NUL check.
    QTest::newRow("empty beats NUL") << u"/d/a\0b"_s << QString() << int(P::Skip) << QString();
    QTest::newRow("same name") << u"/d/a.txt"_s << u"a.txt"_s << int(P::Unchanged) << QString();
    // Names are compared case-sensitively here: "a" to "A" is a rename to try, not Unchanged.
    QTest::newRow("other letter case") << u"/d/a"_s << u"A"_s << int(P::Try) << u"/d/A"_s;
    // The old path ends in the separator, so its last part is empty and there is nothing to
    // rename.
    QTest::newRow("path without a name")
        << u"/d/"_s << u"x"_s << int(P::Invalid)
        << u"Der Pfad nennt keinen Eintrag, der sich umbenennen ließe."_s;
    QTest::newRow("NUL in the new name")
        << u"/d/a"_s << u"b\0c"_s << int(P::Invalid) << u"Der Name enthält ein Nullzeichen."_s;
    QTest::newRow("NUL in the old path")
        << u"/d/a\0b"_s << u"c"_s << int(P::Invalid) << u"Der Name enthält ein Nullzeichen."_s;
    QTest::newRow("out of the folder") << u"/d/a"_s << u"../a"_s << int(P::Invalid)
                                       << u"Der neue Name führt aus dem Ordner hinaus."_s;
    QTest::newRow("empty part") << u"/d/a"_s << u"x//a"_s << int(P::Invalid)
                                << u"Der neue Name hat einen leeren Teil."_s;
    QTest::newRow("dot part") << u"/d/a"_s << u"./a"_s << int(P::Invalid)
                              << u"Der neue Name hat einen Teil „.“."_s;
}

// Runs each row of plan_data() through planRename() with '/' as separator and checks only the
// outcome its kind carries: a new path for Try, the reason text for Invalid; Skip and Unchanged
// rows leave their outcome empty and unread.
void TestRenamePlan::plan()
{
    QFETCH(QString, oldPath);
    QFETCH(QString, newName);
    QFETCH(int, kind);
    QFETCH(QString, outcome);
    // Pre-filled with stale text so that a Try row passes only if planRename() replaces newPath
    // outright rather than keeping or appending to what was there.
    QString newPath = u"left over from an earlier row"_s;
    const RenamePlan plan = planRename(oldPath, newName, u'/', newPath);
    QCOMPARE(int(plan.kind), kind);
    if (plan.kind == RenamePlan::Try)
        QCOMPARE(newPath, outcome);
    else if (plan.kind == RenamePlan::Invalid)
        QCOMPARE(reasonText(plan.invalid), outcome);
}

void TestRenamePlan::newNameFaults_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<std::optional<Reason>>("fault");

    // Every row runs once per separator; the row lambda rewrites each '/' in the name into that
    // separator, so a row such as "parent" becomes "'\\': parent" with "..\x".
    for (const QChar separator : {u'/', u'\\'}) {
        const auto row = [&](const char *name, const QString &newName) -> QTestData & {
            QString spelt = newName;
            spelt.replace(u'/', separator);
            return QTest::addRow("'%c': %s", char(separator.unicode()), name) << separator << spelt;
        };
        row("plain", u"Bild 1.jpg"_s) << std::optional<Reason>();
        row("dots in the name", u"..a.b..."_s) << std::optional<Reason>();
        row("into a subdirectory", u"sub/x"_s) << std::optional<Reason>();
        row("two levels down", u"sub/tiefer/x"_s) << std::optional<Reason>();
        row("parent", u"../x"_s) << std::optional(Reason::LeavesFolder);
        row("parent alone", u".."_s) << std::optional(Reason::LeavesFolder);
        row("down and up", u"x/.."_s) << std::optional(Reason::LeavesFolder);
        // The empty part comes first in the name, yet LeavesFolder is expected, so a part that
        // leaves the folder outranks an empty one wherever it stands.
        row("up after an empty part", u"a//../x"_s) << std::optional(Reason::LeavesFolder);
        row("empty part", u"a//b"_s) << std::optional(Reason::EmptyPart);
        row("trailing separator", u"x/"_s) << std::optional(Reason::EmptyPart);
        // A separator at either end counts as an empty part before or after it, not as a root or
        // folder marker.
        row("leading separator", u"/x"_s) << std::optional(Reason::EmptyPart);
        row("separator alone", u"/"_s) << std::optional(Reason::EmptyPart);
        row("dot", u"."_s) << std::optional(Reason::DotPart);
        row("dot part", u"./x"_s) << std::optional(Reason::DotPart);
    }
    // "/" separates on every platform; a backslash only where it is the separator.
    QTest::newRow("'\\': slash too")
        << QChar(u'\\') << u"a/../x"_s << std::optional(Reason::LeavesFolder);
}

void TestRenamePlan::newNameFaults()
{
    QFETCH(QChar, separator);
    QFETCH(QString, newName);
    QFETCH(std::optional<Reason>, fault);
    QCOMPARE(newNameFault(newName, separator), fault);
    // With '/' as separator a backslash is an ordinary character, so "../x" respelt as "..\x" is
    // one harmless part and must show no fault.
    if (separator == u'/' && newName.contains(u'/')) // a backslash is only a character here
        QCOMPARE(newNameFault(QString(newName).replace(u'/', u'\\'), u'/'), std::nullopt);
}

QTEST_GUILESS_MAIN(TestRenamePlan)
#include "tst_renameplan.moc"

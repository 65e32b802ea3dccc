// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/pathbytes.h"
#include "rename/batchplan.h"
#include "rename/temporaryname.h"

#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

// The order of a batch, worked out from its paths alone.
class TestBatchPlan : public QObject {
    Q_OBJECT

private slots:
    // Each *_data slot fills the table that QTest runs its namesake slot over, once per row.
    void order_data();
    void order();
    void longChain_data();
    void longChain();
    void temporaryNames_data();
    void temporaryNames();
    void temporaryNamesFitTheLimit_data();
    void temporaryNamesFitTheLimit();
};

namespace {

// Rows written "old>new", and "old" alone for a row that is not tried.
MoveRows rowsOf(const QStringList &rows)
{
    // The row count, a reader lambda that copies each text on each call, and an empty third member
    // make up the MoveRows that planBatch reads.
    return {rows.size(),
            [rows](qsizetype row, QString &oldPath, QString &newPath) {
                const QString &text = rows.at(row);
                // For "/d/a>/d/x" this gives "/d/a" and "/d/x". For "/d/a", with no '>', the new
                // path is empty and the row reports false, so it is not tried.
                oldPath = text.section(u'>', 0, 0);
                newPath = text.section(u'>', 1);
                return text.contains(u'>');
            },
            {}};
}

// The steps as "2 1 0", a ring as "<0 2 1 >0": "<" steps aside, ">" steps in.
QString describe(const QList<BatchPlan::Step> &steps)
{
    QStringList words;
    for (const BatchPlan::Step &step : steps) {
        const QString row = QString::number(step.row);
        switch (step.action) {
        case BatchPlan::Action::Rename:
            words.append(row);
            break;
        case BatchPlan::Action::StepAside:
            words.append(u'<' + row);
            break;
        case BatchPlan::Action::StepIn:
            words.append(u'>' + row);
            break;
        }
    }
    // An empty plan joins to an empty string, which is what the "no rows" row expects.
    return words.join(u' ');
}

} // namespace

void TestBatchPlan::order_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("steps");
    // Holders give, for each row, the row whose old path its new path waits on, or -1 when it
    // waits on none. A row that is not tried still counts as a holder, as in "held by a row not
    // tried".
    QTest::addColumn<QList<qsizetype>>("holders");

    using L = QStringList;
    using H = QList<qsizetype>;
    QTest::newRow("independent rows keep their order")
        << L{u"/d/a>/d/x"_s, u"/d/b>/d/y"_s, u"/d/c>/d/z"_s} << u"0 1 2"_s << H{-1, -1, -1};
    // Only f4 is free, so row 2 goes first, which frees f3 for row 1 and then f2 for row 0.
    QTest::newRow("shift up") << L{u"/d/f1>/d/f2"_s, u"/d/f2>/d/f3"_s, u"/d/f3>/d/f4"_s}
                              << u"2 1 0"_s << H{1, 2, -1};
    QTest::newRow("shift down") << L{u"/d/f2>/d/f1"_s, u"/d/f3>/d/f2"_s, u"/d/f4>/d/f3"_s}
                                << u"0 1 2"_s << H{-1, 0, 1};
    // Row 0 steps aside to free a, row 1 takes a, and then row 0 steps in at b.
    QTest::newRow("swap") << L{u"/d/a>/d/b"_s, u"/d/b>/d/a"_s} << u"<0 1 >0"_s << H{1, 0};
    // Row 3 waits on row 0, the ring's first row. It comes after the whole ring has gone round,
    // even though the ring gives a to row 2 again.
    QTest::newRow("ring of three, a row waiting on it")
        << L{u"/d/a>/d/b"_s, u"/d/b>/d/c"_s, u"/d/c>/d/a"_s, u"/d/x>/d/a"_s} << u"<0 2 1 >0 3"_s
        << H{1, 2, 0, 0};
    QTest::newRow("a chain leading into a ring")
        << L{u"/d/x>/d/a"_s, u"/d/a>/d/b"_s, u"/d/b>/d/a"_s} << u"<1 2 >1 0"_s << H{1, 2, 1};
    // Row 2 frees b, so it moves ahead of row 0. Row 1 keeps its place after them, since x is no
    // one's old path.
    QTest::newRow("the row that frees a name is brought forward")
        << L{u"/d/a>/d/b"_s, u"/d/c>/d/x"_s, u"/d/b>/d/x"_s} << u"2 0 1"_s << H{2, -1, -1};
    QTest::newRow("two rows for one freed name")
        << L{u"/d/a>/d/c"_s, u"/d/b>/d/c"_s, u"/d/c>/d/x"_s} << u"2 0 1"_s << H{2, 2, -1};
    QTest::newRow("held by a row not tried") << L{u"/d/a"_s, u"/d/b>/d/a"_s} << u"1"_s << H{-1, 0};
    QTest::newRow("listed twice: the first row moves it")
        << L{u"/d/x>/d/a"_s, u"/d/a>/d/b"_s, u"/d/a>/d/c"_s} << u"1 0 2"_s << H{1, -1, -1};
    // Row 1 is not tried, so the holder of /d/a is row 2, the next row listed with that old path.
    QTest::newRow("listed twice, first not tried")
        << L{u"/d/x>/d/a"_s, u"/d/a"_s, u"/d/a>/d/c"_s} << u"2 0"_s << H{2, -1, -1};
    QTest::newRow("a file onto a folder's name")
        << L{u"/d/x>/d/sub"_s, u"/d/sub>/d/neu"_s} << u"1 0"_s << H{1, -1};
    QTest::newRow("into a subfolder, onto a name freed there")
        << L{u"/d/a>/d/sub/b"_s, u"/d/sub/b>/d/sub/c"_s} << u"1 0"_s << H{1, -1};
    // /d/B differs from /d/b by case, and /d/c/ differs from /d/c by the slash, so no row waits on
    // another.
    QTest::newRow("paths are compared exactly")
        << L{u"/d/a>/d/B"_s, u"/d/b>/d/c"_s, u"/d/c/>/d/x"_s} << u"0 1 2"_s << H{-1, -1, -1};
    QTest::newRow("in other folders")
        << L{u"/d/a>/d/b"_s, u"/e/b>/e/c"_s, u"/d/b>/d/c"_s} << u"2 0 1"_s << H{2, -1, -1};
    // A plan over no rows has no steps and no holders.
    QTest::newRow("no rows") << L{} << QString() << H{};
}

void TestBatchPlan::order()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, steps);
    QFETCH(QList<qsizetype>, holders);

    const BatchPlan plan = planBatch(rowsOf(rows));
    QCOMPARE(describe(plan.steps), steps);
    QCOMPARE(plan.holders, holders);
}

void TestBatchPlan::longChain_data()
{
    QTest::addColumn<bool>("ring");

    QTest::newRow("chain") << false;
    QTest::newRow("ring") << true;
}

// 100,000 rows, each taking the name of the row after it: the last goes
// first, and the walk along the chain needs no stack of its own.
void TestBatchPlan::longChain()
{
    QFETCH(bool, ring);

    constexpr qsizetype count = 100'000;
    const auto path = [](qsizetype i) { return u"/d/f"_s + QString::number(i); };
    QList<QString> oldPaths, newPaths;
    for (qsizetype i = 0; i < count; ++i) {
        oldPaths.append(path(i));
        // With ring set, the last row takes f0 and closes the chain into a ring.
        newPaths.append(path(ring && i == count - 1 ? 0 : i + 1));
    }
    const BatchPlan plan = planBatch(MoveRows::of(oldPaths, newPaths));
    QList<BatchPlan::Step> expected;
    // With count 3 the ring expects "<0 2 1 >0", as in "ring of three", and the chain expects "2 1
    // 0".
    if (ring)
        expected.append({0, BatchPlan::Action::StepAside});
    for (qsizetype i = count - 1; i >= (ring ? 1 : 0); --i)
        expected.append({i, BatchPlan::Action::Rename});
    if (ring)
        expected.append({0, BatchPlan::Action::StepIn});
    QVERIFY(plan.steps == expected);
}

void TestBatchPlan::temporaryNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<QString>("name");

    // The name is a dot, the file name, ".taufwerk" and "-N" for attempts after the first. With
    // 245 letters that is 1 + 245 + 9 = 255.
    QTest::newRow("first") << u"Bild 3.jpg"_s << 0 << u".Bild 3.jpg.taufwerk"_s;
    QTest::newRow("second") << u"Bild 3.jpg"_s << 1 << u".Bild 3.jpg.taufwerk-1"_s;
    QTest::newRow("twelfth") << u"Bild 3.jpg"_s << 12 << u".Bild 3.jpg.taufwerk-12"_s;
    QTest::newRow("hidden file") << u".profil"_s << 0 << u"..profil.taufwerk"_s;
    QTest::newRow("just fits") << QString(245, u'n') << 0
                               << u'.' + QString(245, u'n') + u".taufwerk"_s;
    QTest::newRow("one too long") << QString(246, u'n') << 0
                                  << u'.' + QString(245, u'n') + u".taufwerk"_s;
    // The suffix "-3" takes two more units, so the kept part shrinks to 243.
    QTest::newRow("cut for the attempt")
        << QString(245, u'n') << 3 << u'.' + QString(243, u'n') + u".taufwerk-3"_s;
    // Each ä is two UTF-8 bytes: 122 of them give 244 bytes, plus 10 makes 254, and a 123rd would
    // reach 256.
    QTest::newRow("bytes bind: umlauts")
        << QString(200, u'ä') << 0 << u'.' + QString(122, u'ä') + u".taufwerk"_s;
    // Each tree is four bytes: 61 of them with the rest make 254, and 62 would make 258.
    QTest::newRow("never half an emoji")
        << u"🌳"_s.repeated(100) << 0 << u'.' + u"🌳"_s.repeated(61) + u".taufwerk"_s;
    // Each e with its accent is three bytes: 81 make 253 with the rest, and an 82nd would make
    // 256.
    QTest::newRow("never half an accented letter")
        << u"e\u0301"_s.repeated(100) << 0 << u'.' + u"e\u0301"_s.repeated(81) + u".taufwerk"_s;
    // One character of 8 UTF-16 units and 18 UTF-8 bytes: 13 of them and the
    // rest make 244 bytes; a 14th would make 262.
    const QString family = u"👩‍👩‍👧"_s;
    QTest::newRow("never half a joined character")
        << family.repeated(20) << 0 << u'.' + family.repeated(13) + u".taufwerk"_s;
    QTest::newRow("longest name, later attempt")
        << QString(255, u'n') << 7 << u'.' + QString(243, u'n') + u".taufwerk-7"_s;
    QTest::newRow("escaped bytes count one each")
        << PathBytes::decode(QByteArray(250, '\xe9')) << 0
        << u'.' + PathBytes::decode(QByteArray(245, '\xe9')) + u".taufwerk"_s;
}

void TestBatchPlan::temporaryNames()
{
    QFETCH(QString, fileName);
    QFETCH(int, attempt);
    QFETCH(QString, name);

    QCOMPARE(temporaryName(fileName, attempt), name);
}

void TestBatchPlan::temporaryNamesFitTheLimit_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("units") << QString(255, u'n');
    QTest::newRow("bytes") << QString(255, u'ä');
    QTest::newRow("four-byte characters") << u"🌳"_s.repeated(127);
    QTest::newRow("mixed") << (u"aä🌳e\u0301"_s).repeated(40);
}

// However long the name and the attempt, the temporary name fits both limits
// and ends after a whole character of the name.
void TestBatchPlan::temporaryNamesFitTheLimit()
{
    QFETCH(QString, fileName);

    // Attempt 100000 adds seven units, "-100000", the longest suffix tried here.
    for (const int attempt : {0, 1, 99, 100000}) {
        const QString name = temporaryName(fileName, attempt);
        // Both limits are checked: 255 UTF-16 units and 255 bytes once encoded.
        QVERIFY(name.size() <= 255);
        QVERIFY(PathBytes::encode(name).size() <= 255);
        // The kept part lies between the leading dot and the last ".taufwerk". Searching from the
        // end keeps a ".taufwerk" inside the file name itself from cutting it short.
        const QString kept = name.sliced(1, name.lastIndexOf(u".taufwerk"_s) - 1);
        QVERIFY(fileName.startsWith(kept));
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, fileName);
        // The kept part is a prefix of fileName, so its length is also its end position there.
        characters.setPosition(kept.size());
        QVERIFY(characters.isAtBoundary());
    }
}

QTEST_GUILESS_MAIN(TestBatchPlan)
#include "tst_batchplan.moc"

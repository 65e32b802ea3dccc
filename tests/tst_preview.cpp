// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fullrun.h"
#include "mainwindowfixture.h"
#include "rename/previewrun.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// The preview: lazily named rows against a plain run over every row, and the
// key releases of the real window.
class TestPreview : public QObject {
    Q_OBJECT

private slots:
    // Drops the window after each test; tests that use only a model never create one, and m_app
    // then stays null.
    void cleanup();
    void sameAsFullRuns_data();
    void sameAsFullRuns();
    void viewsHearOncePerRun();
    void keyReleaseInEmptyMaskBox();
    void extensionBoxLeavesEmptyMaskEmpty();
    void typingTheMaskRenamesRows();
    void dropAfterPreviewNamesEveryRow();
    void resetForgetsThePreview();

private:
    void openWindow(const QStringList &paths);
    QStringList previewRows() const;

    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
};

namespace {

// Picks one element uniformly; every caller passes a list that is not empty.
template <typename T> const T &pick(QRandomGenerator &random, const QList<T> &from)
{
    return from[random.bounded(int(from.size()))];
}

// Joins 0 to 8 pieces, since bounded(9) is below 9. The pieces include counters, a lone '/',
// numbers at and one past the signed 64-bit maximum, combining accents and surrogate pairs. The
// masks this gives may therefore be complete or broken.
QString randomMask(QRandomGenerator &random)
{
    static const QStringList pieces = {u"?"_s,
                                       u"!"_s,
                                       u"*"_s,
                                       u"/"_s,
                                       u"a"_s,
                                       u"e"_s,
                                       u"#"_s,
                                       u"+"_s,
                                       u"0"_s,
                                       u"1"_s,
                                       u"3"_s,
                                       u"x"_s,
                                       u"."_s,
                                       u"-"_s,
                                       u" "_s,
                                       u"/a#"_s,
                                       u"/a+"_s,
                                       u"/e"_s,
                                       u"/a"_s,
                                       u"/A"_s,
                                       u"/E"_s,
                                       u"/a#3/e"_s,
                                       u"/a+012/e"_s,
                                       u"/a#/e"_s,
                                       u"/a+/e"_s,
                                       u"012"_s,
                                       u"9223372036854775807"_s,
                                       u"9223372036854775808"_s,
                                       u"e\u0301"_s,
                                       u"\u0301"_s,
                                       u"\U0001F600"_s,
                                       u"\U0001F1E9\U0001F1EA"_s};
    QString mask;
    for (int i = 0, count = random.bounded(9); i < count; ++i)
        mask += pick(random, pieces);
    return mask;
}

// '|' stands for the separator, so one table serves both row kinds. The unique number in the
// folder keeps every path distinct, which the expected hash keyed by path needs. Names and
// extensions may be empty.
QString randomPath(QRandomGenerator &random, QChar separator, int unique)
{
    static const QStringList directories = {u"C:|Fotos%1|"_s, u"C:|Fotos.alt%1|"_s,
                                            u"|home|u.v|Urlaub 2026 %1|"_s};
    static const QStringList names = {u"Hafen"_s,
                                      u"IMG_12345"_s,
                                      u"e\u0301tude"_s,
                                      u"\U0001F600Bild"_s,
                                      u"\U0001F1E9\U0001F1EAx"_s,
                                      u"a"_s,
                                      u""_s,
                                      u"Stra\u00DFe"_s};
    static const QStringList extensions = {u".jpg"_s, u".JPG"_s, u".tar.gz"_s, u"."_s, u""_s};
    QString path =
        pick(random, directories).arg(unique) + pick(random, names) + pick(random, extensions);
    return path.replace(u'|', separator);
}

} // namespace

void TestPreview::cleanup()
{
    m_app.reset();
}

void TestPreview::sameAsFullRuns_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::newRow("backslash") << QChar(u'\\');
    QTest::newRow("slash") << QChar(u'/');
}

// Random drops, runs and clears; after each, every row must read what storing
// every row's name at every run gives, also for rows that moved since.
void TestPreview::sameAsFullRuns()
{
    QFETCH(QChar, separator);
    static const QStringList boxes = {u""_s, u"*"_s, u"txt"_s, u" *"_s, u".txt"_s};
    // A fixed seed makes each failure repeat identically.
    QRandomGenerator random(42);
    for (int round = 0; round < 30; ++round) {
        FileListModel model(separator);
        QHash<QString, QString> expected; // by path, which the list keeps unique here
        int unique = 0;
        for (int action = 0; action < 30; ++action) {
            // 0 to 2 drops new rows (3 in 10), 3 to 8 runs a mask (6 in 10), and 9 clears the
            // list.
            const int kind = random.bounded(10);
            if (kind < 3) {
                QStringList paths;
                for (int i = 0, count = random.bounded(1, 5); i < count; ++i) {
                    paths.append(randomPath(random, separator, unique++));
                    // A freshly dropped row's expected name is its file name, the text after the
                    // last separator.
                    expected.insert(paths.last(),
                                    paths.last().mid(paths.last().lastIndexOf(separator) + 1));
                }
                model.addRows(paths);
            } else if (kind < 9) {
                const QString mask = randomMask(random);
                const QString box = pick(random, boxes);
                QStringList paths;
                for (qsizetype row = 0; row < model.size(); ++row)
                    paths.append(model.path(row));
                // FullRun names every row at once. When it gives no names, the expected names stay
                // unchanged, so the lazy PreviewRun must also leave every row as it was.
                if (const auto names = FullRun(mask, box, separator).names(paths)) {
                    for (qsizetype row = 0; row < paths.size(); ++row)
                        expected[paths[row]] = names->at(row);
                }
                model.updateNames(PreviewRun(mask, box, separator));
            } else {
                model.clear();
                expected.clear();
            }
            QCOMPARE(model.size(), expected.size());
            for (qsizetype row = 0; row < model.size(); ++row) {
                const QString name = model.newName(row);
                QCOMPARE(name, expected.value(model.path(row)));
                // No name may hold an unpaired surrogate.
                QVERIFY(name.isValidUtf16());
                QCOMPARE(model.index(int(row), FileListModel::NewNameColumn).data().toString(),
                         name);
                // appendNewName adds to the string it is given: "x" plus the name, never a
                // replacement.
                QString appended = u"x"_s;
                model.appendNewName(row, appended);
                QCOMPARE(appended, u"x"_s + name);
            }
        }
    }
}

void TestPreview::viewsHearOncePerRun()
{
    FileListModel model(u'/');
    model.addRows({u"/f/a.jpg"_s, u"/f/b.jpg"_s, u"/f/c.jpg"_s});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // With the counter not closed by "/e", the run gives no names: no view is told anything, and
    // row 1 keeps its own name.
    model.updateNames(PreviewRun(u"IMG_/a#4", u""_s, u'/'));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.newName(1), u"b.jpg"_s);

    model.updateNames(PreviewRun(u"IMG_/a#4/e", u""_s, u'/'));
    // The closed mask renames all three rows in a single dataChanged spanning rows 0 to 2 of the
    // new-name column. The counter starts at 0 and is padded to 4 digits, so row 2 gets IMG_0002.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex(), model.index(0, FileListModel::NewNameColumn));
    QCOMPARE(changed[0][1].toModelIndex(), model.index(2, FileListModel::NewNameColumn));
    QCOMPARE(model.newName(2), u"IMG_0002.jpg"_s);
}

void TestPreview::openWindow(const QStringList &paths)
{
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(m_app->show());
    if (!paths.isEmpty())
        QVERIFY(m_app->drop(paths));
}

// The rows as the preview list shows them.
QStringList TestPreview::previewRows() const
{
    // Reads the model at the view's modelColumn, the column the preview actually shows.
    const QListView *view = m_app->previewList();
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows.append(view->model()->index(row, view->modelColumn()).data().toString());
    return rows;
}

void TestPreview::keyReleaseInEmptyMaskBox()
{
    openWindow({u"/f/b.png"_s, u"/f/a.jpg"_s});
    // setText sends no key, so this alone starts no run.
    m_app->extensionEdit()->setText(u"txt"_s);
    // A key that changes nothing counts as well.
    QTest::keyRelease(m_app->maskEdit(), Qt::Key_Shift);
    QCOMPARE(m_app->maskEdit()->text(), u"*"_s);
    QCOMPARE(previewRows(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
}

void TestPreview::extensionBoxLeavesEmptyMaskEmpty()
{
    openWindow({u"/f/b.png"_s, u"/f/a.jpg"_s});
    m_app->extensionEdit()->clear();
    // Typing in the extension box leaves the empty mask empty, so each name becomes only the new
    // extension.
    QTest::keyClicks(m_app->extensionEdit(), u"gif"_s);
    QCOMPARE(m_app->maskEdit()->text(), QString());
    QCOMPARE(previewRows(), (QStringList{u".gif"_s, u".gif"_s}));
}

void TestPreview::typingTheMaskRenamesRows()
{
    openWindow({u"/f/Strand.jpg"_s, u"/f/Hafen.jpg"_s, u"/f/Altstadt.jpg"_s});
    QLineEdit *mask = m_app->maskEdit();
    // With the mask ending in a lone '/', the rows read it literally: Bild_/.jpg.
    QTest::keyClicks(mask, u"Bild_/"_s);
    const QStringList open = {u"Bild_/.jpg"_s, u"Bild_/.jpg"_s, u"Bild_/.jpg"_s};
    QCOMPARE(previewRows(), open);
    // While the counter is open no row changes.
    QTest::keyClicks(mask, u"a#3/"_s);
    QCOMPARE(previewRows(), open);
    QTest::keyClicks(mask, u"e"_s);
    // "/a#3/e" counts from 0 with 3 digits, in the order of the list.
    QCOMPARE(previewRows(), (QStringList{u"Bild_000.jpg"_s, u"Bild_001.jpg"_s, u"Bild_002.jpg"_s}));
    QCOMPARE(m_app->model()->newName(2), u"Bild_002.jpg"_s);
}

// A file dropped in between is named by the mask at once, and the counters
// follow the list's new order; a key released afterwards changes nothing.
void TestPreview::dropAfterPreviewNamesEveryRow()
{
    openWindow({u"/f/c.jpg"_s, u"/f/a.jpg"_s});
    QTest::keyClicks(m_app->maskEdit(), u"N/a#2/e"_s);
    QCOMPARE(previewRows(), (QStringList{u"N00.jpg"_s, u"N01.jpg"_s}));

    QVERIFY(m_app->drop({u"/f/b.jpg"_s}));
    // The dropped b.jpg takes the third counter at once, without a key.
    QCOMPARE(previewRows(), (QStringList{u"N00.jpg"_s, u"N01.jpg"_s, u"N02.jpg"_s}));
    QCOMPARE(m_app->model()->newName(2), u"N02.jpg"_s);

    QTest::keyRelease(m_app->extensionEdit(), Qt::Key_Shift);
    QCOMPARE(previewRows(), (QStringList{u"N00.jpg"_s, u"N01.jpg"_s, u"N02.jpg"_s}));
}

void TestPreview::resetForgetsThePreview()
{
    openWindow({u"/f/a.jpg"_s});
    QTest::keyClicks(m_app->maskEdit(), u"x*"_s);
    QCOMPARE(previewRows(), QStringList{u"xa.jpg"_s});
    m_app->click(Control::ClearButton);
    // Clearing the mask makes the dropped rows keep their own names.
    m_app->maskEdit()->clear(); // "Felder löschen" keeps the mask; without one
    QVERIFY(m_app->drop({u"/f/a.jpg"_s, u"/f/b.jpg"_s}));
    QCOMPARE(previewRows(), (QStringList{u"a.jpg"_s, u"b.jpg"_s}));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/pathbytes.h"
#include "rename/charactercursor.h"
#include "rename/previewrun.h"

#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

// The mask interpreter on its own: names from paths, masks and the extension
// box, without a window.
class TestMask : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void oneRow_data();
    void oneRow();
    // Guards the shortcut CharacterCursor takes for text it calls simple, checking it against
    // QTextBoundaryFinder.
    void simpleTextNeedsNoBoundarySearch();
};

namespace {

// Three names whose extensions differ in case, so the rows show whether an extension is kept as
// written; workedExamples also runs them with forward slashes.
const QStringList examplePaths = {u"C:\\Fotos\\Hafen.jpg"_s, u"C:\\Fotos\\Strand.JPG"_s,
                                  u"C:\\Fotos\\Altstadt.png"_s};

// One run as the preview makes it; "unchanged" marks rows a run leaves alone.
QStringList runOver(const QStringList &paths, const QString &mask, const QString &box,
                    QChar separator)
{
    // One run serves all rows and gets each row's index, so counters count from the index; a run
    // that writes no rows yields the marker for every row.
    const PreviewRun run(mask, box, separator);
    QStringList names;
    for (qsizetype row = 0; row < paths.size(); ++row)
        names.append(run.writesRows() ? run.newName(paths[row], row) : u"unchanged"_s);
    return names;
}

} // namespace

void TestMask::workedExamples_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("expected");

    // Keeps each case on one line: a name, then the mask, the extension box and the three names
    // expected for examplePaths in order.
    const auto row = [](const char *name, const QString &mask, const QString &box,
                        const QStringList &expected) {
        QTest::newRow(name) << mask << box << expected;
    };
    row("own name", u"*"_s, u""_s, {u"Hafen.jpg"_s, u"Strand.JPG"_s, u"Altstadt.png"_s});
    row("given extension", u"*"_s, u"jpg"_s, {u"Hafen.jpg"_s, u"Strand.jpg"_s, u"Altstadt.jpg"_s});
    // A counter sits between /a and /e; # gives a digit count, here 3, and the row index is padded
    // to it, so row 1 gives 001. A box holding only * keeps each file's own extension as written.
    row("zero-based counter", u"Bild_/a#3/e"_s, u"*"_s,
        {u"Bild_000.jpg"_s, u"Bild_001.JPG"_s, u"Bild_002.png"_s});
    // With +, the digits give the start number and their count gives the width: 012 starts at 12
    // padded to three places, so row 2 gives 014.
    row("start-number counter", u"/a+012/e_*"_s, u""_s,
        {u"012_Hafen.jpg"_s, u"013_Strand.JPG"_s, u"014_Altstadt.png"_s});
    row("counter between copies", u"?\?/a#2/e??"_s, u""_s,
        {u"Ha00fe.jpg"_s, u"St01ra.JPG"_s, u"Al02ts.png"_s});
    // Each ! skips one character of the base name, and * copies what remains.
    row("skip twice then rest", u"!!*"_s, u""_s, {u"fen.jpg"_s, u"rand.JPG"_s, u"tstadt.png"_s});
    row("copy and skip", u"?!?!?!"_s, u""_s, {u"Hfn.jpg"_s, u"Srn.JPG"_s, u"Att.png"_s});
    // * copies the rest without moving the position, so a ? after it starts again at the first
    // character: HafenH.
    row("rest does not move", u"*?"_s, u""_s,
        {u"HafenH.jpg"_s, u"StrandS.JPG"_s, u"AltstadtA.png"_s});
    // Only the last digit of a # count is taken, so #12 pads to 2 places, as 00 shows.
    row("last digit from 1 to 9 pads", u"/a#12/e"_s, u""_s,
        {u"00.jpg"_s, u"01.JPG"_s, u"02.png"_s});
    // Letters after the digits of N are dropped: 12x starts at 12.
    row("characters after N ignored", u"/a+12x/e"_s, u""_s,
        {u"12.jpg"_s, u"13.JPG"_s, u"14.png"_s});
    // A counter whose kind is neither # nor + writes -error- in its place, while the extension
    // stays.
    row("malformed counter", u"/ab/e"_s, u""_s,
        {u"-error-.jpg"_s, u"-error-.JPG"_s, u"-error-.png"_s});
    // A count given in a row stays in force. Row 0 has none yet for the first counter, so it gives
    // 0. Rows 1 and 2 take the 3 from the second counter of the row before, so they give 001 and
    // 002.
    row("digit count carried to the next row", u"/a#/e-/a#3/e"_s, u""_s,
        {u"0-000.jpg"_s, u"001-001.JPG"_s, u"002-002.png"_s});
    row("slash drops the next character", u"x/?y"_s, u""_s,
        {u"x/Hy.jpg"_s, u"x/Sy.JPG"_s, u"x/Ay.png"_s});
    // A dot in the mask is literal; the box text follows after one more dot.
    row("dot in the mask", u"a.b"_s, u"txt"_s, {u"a.b.txt"_s, u"a.b.txt"_s, u"a.b.txt"_s});
    // A counter opened without /e makes the run write no rows at all.
    row("open counter", u"IMG_/a#4"_s, u"jpg"_s, {u"unchanged"_s, u"unchanged"_s, u"unchanged"_s});
}

void TestMask::workedExamples()
{
    QFETCH(QString, mask);
    QFETCH(QString, box);
    QFETCH(QStringList, expected);
    // The same names must come out whether the directory separator is a backslash or a forward
    // slash, since the run is told which one cuts off the directory.
    QCOMPARE(runOver(examplePaths, mask, box, u'\\'), expected);
    QStringList slashed = examplePaths;
    slashed.replaceInStrings(u"\\"_s, u"/"_s);
    QCOMPARE(runOver(slashed, mask, box, u'/'), expected);
}

void TestMask::oneRow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("box");
    QTest::addColumn<qsizetype>("row");
    QTest::addColumn<QString>("expected");

    const QString hafen = u"C:\\Fotos\\Hafen.jpg"_s;
    const auto row = [](const char *name, const QString &path, const QString &mask,
                        const QString &box, qsizetype index, const QString &expected) {
        QTest::newRow(name) << path << mask << box << index << expected;
    };

    // Counters and number formatting.
    row("padded", hafen, u"/a#3/e"_s, u""_s, 2, u"002.jpg"_s);
    // Padding only widens: a number longer than the count is written in full.
    row("longer number not cut", hafen, u"/a#3/e"_s, u""_s, 1234, u"1234.jpg"_s);
    row("one digit, row 9", hafen, u"/a#1/e"_s, u""_s, 9, u"9.jpg"_s);
    row("one digit, row 10", hafen, u"/a#1/e"_s, u""_s, 10, u"10.jpg"_s);
    // A count of 0 gives no padding at all, so the number stands unpadded.
    row("zero sets no digit count", hafen, u"/a#0/e"_s, u""_s, 7, u"7.jpg"_s);
    row("no digit count", hafen, u"/a#/e"_s, u""_s, 5, u"5.jpg"_s);
    row("start number", hafen, u"/a+5/e"_s, u""_s, 2, u"7.jpg"_s);
    // Sums are not held in 16 bits: 32767 plus row 2 gives 32769.
    row("past 16 bits", hafen, u"/a+32767/e"_s, u""_s, 2, u"32769.jpg"_s);
    row("no start number", hafen, u"/a+/e"_s, u""_s, 2, u"2.jpg"_s);
    row("counter without kind", hafen, u"/a/e"_s, u""_s, 0, u"-error-.jpg"_s);
    row("unknown counter kind", hafen, u"/a-3/e"_s, u""_s, 1, u"-error-.jpg"_s);
    // /E does not close the counter, so it stays open and the run writes nothing.
    row("capital E closes nothing", hafen, u"/a#3/E"_s, u""_s, 0, u"unchanged"_s);
    row("capital A opens nothing", hafen, u"/A#3/E"_s, u""_s, 0, u"/#3/.jpg"_s);
    // Each counter has its own width: on row 1, 2 places give 01 and 3 places give 001.
    row("two counters, row 0", hafen, u"/a#2/e/a#3/e"_s, u""_s, 0, u"00000.jpg"_s);
    row("two counters, row 1", hafen, u"/a#2/e/a#3/e"_s, u""_s, 1, u"01001.jpg"_s);
    // These cases each build a fresh run and still show the carry. On row 1 the first counter
    // takes the start number 5 of the mask's last counter, 5 + 1 = 6, so the carry follows from
    // the row index alone, not from earlier calls.
    row("start number carried to the next row", hafen, u"/a+/e-/a+5/e"_s, u""_s, 1, u"6-6.jpg"_s);
    // On row 1 the first counter takes its width 3 from the three digits of 012 in the last
    // counter, giving 001; then 12 + 1 = 13 is written as 013.
    row("digit count of N carried to the next row", hafen, u"/a#/e/a+012/e"_s, u""_s, 1,
        u"001013.jpg"_s);
    row("counter leaves the source alone", hafen, u"?/a#2/e*"_s, u""_s, 0, u"H00afen.jpg"_s);
    // Everything between /a# and /e is one count, of which the last digit 5 is taken, so row 1 is
    // padded to 00001.
    row("second counter inside an open one", hafen, u"/a#3/a+5/e"_s, u""_s, 1, u"00001.jpg"_s);

    // 64-bit counters and malformed start numbers.
    row("largest start number", hafen, u"/a+9223372036854775807/e"_s, u""_s, 0,
        u"9223372036854775807.jpg"_s);
    // Adding the row index may pass the qint64 maximum; the sum is still written exactly.
    row("sum past the largest start number", hafen, u"/a+9223372036854775807/e"_s, u""_s, 1,
        u"9223372036854775808.jpg"_s);
    // A start number beyond the qint64 maximum is an error; it is neither wrapped nor clipped.
    row("start number too large", hafen, u"/a+9223372036854775808/e"_s, u""_s, 0, u"-error-.jpg"_s);
    row("far too large", hafen, u"/a+123456789012345678901234567890/e"_s, u""_s, 0,
        u"-error-.jpg"_s);
    // Width comes from how many digits are written, not from their value: 27 digits holding 42
    // give 43 in 27 places.
    row("long N of small value", hafen, u"/a+000000000000000000000000042/e"_s, u""_s, 1,
        u"000000000000000000000000043.jpg"_s);
    // Trailing letters are ignored, but a digit after a letter makes N malformed. A sign or a
    // blank before N does the same.
    row("letter inside N", hafen, u"/a+1x2/e"_s, u""_s, 0, u"-error-.jpg"_s);
    row("sign before N", hafen, u"/a+-3/e"_s, u""_s, 0, u"-error-.jpg"_s);
    row("blank before N", hafen, u"/a+ 5/e"_s, u""_s, 0, u"-error-.jpg"_s);
    row("malformed stays malformed", hafen, u"/a+1x2x/e"_s, u""_s, 0, u"-error-.jpg"_s);
    // The malformed counter still leaves 1 as the start number, and the following counter without
    // N takes it on row 0.
    row("digits before the fault still count", hafen, u"/a+1x2/e/a+/e"_s, u""_s, 0,
        u"-error-1.jpg"_s);

    // Copying, skipping and literal characters.
    row("mask longer than the name", hafen, u"??????????*"_s, u""_s, 0, u"Hafen.jpg"_s);
    row("skips past the end", hafen, u"!!!!!!!!?*"_s, u""_s, 0, u".jpg"_s);
    row("two rests", hafen, u"**"_s, u""_s, 0, u"HafenHafen.jpg"_s);
    row("copy then rest", hafen, u"?*"_s, u""_s, 0, u"Hafen.jpg"_s);
    row("closing without counter", hafen, u"/e"_s, u""_s, 0, u"/.jpg"_s);
    row("slash at the end", hafen, u"x/y"_s, u""_s, 0, u"x/.jpg"_s);
    row("two slashes", hafen, u"a//b"_s, u""_s, 0, u"a/.jpg"_s);
    // An empty mask still keeps the name's own extension.
    row("empty mask", hafen, u""_s, u""_s, 0, u".jpg"_s);

    // The extension box and the parts of a path.
    row("box with a dot", hafen, u"*"_s, u".txt"_s, 0, u"Hafen..txt"_s);
    row("blank and star", hafen, u"*"_s, u" *"_s, 0, u"Hafen. *"_s);
    row("star keeps own", hafen, u"*"_s, u"*"_s, 0, u"Hafen.jpg"_s);
    // A trailing dot is kept though the extension is empty, whereas a name with no dot gets none.
    row("path ending in a dot", u"C:\\Fotos\\Hafen."_s, u"*"_s, u""_s, 0, u"Hafen."_s);
    // A name whose only dot leads has an empty base name and the extension profil, so ? copies
    // nothing.
    row("name starting with its only dot", u"C:\\Daten\\.profil"_s, u"*"_s, u""_s, 0, u".profil"_s);
    row("empty base name", u"C:\\Daten\\.profil"_s, u"x?*"_s, u""_s, 0, u"x.profil"_s);
    // Only the text after the last dot is the extension.
    row("last dot decides", u"C:\\Daten\\archiv.tar.gz"_s, u"*"_s, u"zip"_s, 0,
        u"archiv.tar.zip"_s);
    // A dot in the directory part does not start an extension.
    row("dot in a directory", u"C:\\Fotos.alt\\Karte.txt"_s, u"*"_s, u""_s, 0, u"Karte.txt"_s);
    row("no directory", u"Hafen.jpg"_s, u"!*"_s, u""_s, 0, u"afen.jpg"_s);

    // Names without an extension of their own.
    row("no extension, own kept", u"C:\\Daten\\README"_s, u"*"_s, u""_s, 0, u"README"_s);
    row("no extension, star", u"C:\\Daten\\README"_s, u"*"_s, u"*"_s, 0, u"README"_s);
    // A name without an extension of its own gets the box's.
    row("no extension, one given", u"C:\\Daten\\README"_s, u"Bild_/a#3/e"_s, u"txt"_s, 0,
        u"Bild_000.txt"_s);
    row("directory with dot only above", u"C:\\Fotos.alt\\Karte"_s, u"?!*"_s, u""_s, 0, u"Krte"_s);
    // With no extension and an empty mask, the new name is empty.
    row("no extension, empty mask", u"C:\\Daten\\README"_s, u""_s, u""_s, 0, u""_s);

    // Characters are grapheme clusters.
    const QString etude = u"C:\\Noten\\e\u0301tude.pdf"_s;
    // A base letter with its combining accent counts as one character for both ? and !.
    row("combining accent copied whole", etude, u"?"_s, u""_s, 0, u"e\u0301.pdf"_s);
    row("combining accent skipped whole", etude, u"!*"_s, u""_s, 0, u"tude.pdf"_s);
    const QString smiley = u"C:\\F\\\U0001F600Bild.png"_s;
    row("emoji copied whole", smiley, u"?"_s, u""_s, 0, u"\U0001F600.png"_s);
    row("emoji skipped whole", smiley, u"!?"_s, u""_s, 0, u"B.png"_s);
    const QString flag = u"C:\\F\\\U0001F1E9\U0001F1EAUrlaub.jpg"_s;
    row("flag copied whole", flag, u"?"_s, u""_s, 0, u"\U0001F1E9\U0001F1EA.jpg"_s);
    row("flag skipped whole", flag, u"!?"_s, u""_s, 0, u"U.jpg"_s);
    const QString family = u"C:\\F\\\U0001F468\u200D\U0001F469\u200D\U0001F467x.jpg"_s;
    row("joined emoji is one character", family, u"!*"_s, u""_s, 0, u"x.jpg"_s);
    row("skin tone stays with its hand", u"C:\\F\\\U0001F44D\U0001F3FDok.jpg"_s, u"?"_s, u""_s, 0,
        u"\U0001F44D\U0001F3FD.jpg"_s);
    // Mask text is split into characters too, so a slash drops the whole emoji.
    row("emoji after a slash dropped whole", hafen, u"/\U0001F600x"_s, u""_s, 0, u"/x.jpg"_s);
    row("emoji in the mask copied", hafen, u"\U0001F600*"_s, u""_s, 0, u"\U0001F600Hafen.jpg"_s);
    // A command character joined with a combining mark is no command.
    row("accented question mark is a plain character", hafen, u"?\u0301"_s, u""_s, 0,
        u"?\u0301.jpg"_s);
    row("accented a opens no counter", hafen, u"/a\u0301#3/e"_s, u""_s, 0, u"/#3/.jpg"_s);
    // Qt splits an emoji where Indic text follows at the start of a text.
    const QString namaste = u"C:\\F\\\U0001F600\u0928\u092E.jpg"_s;
    // Despite that split, the emoji stays one character for ? and !, apart from the Indic letters
    // after it.
    row("emoji before Indic text copied whole", namaste, u"?"_s, u""_s, 0, u"\U0001F600.jpg"_s);
    row("emoji before Indic text skipped whole", namaste, u"!*"_s, u""_s, 0, u"\u0928\u092E.jpg"_s);
    // In the mask, the emoji and the Indic letter after it are two characters, so the slash drops
    // only the emoji.
    row("emoji before Indic text in the mask", hafen, u"\U0001F600\u0928/\U0001F600\u0928"_s, u""_s,
        0, u"\U0001F600\u0928/\u0928.jpg"_s);
    // A byte that is not UTF-8 is held as U+DC80 plus the byte: one character.
    const QString fc = QChar(0xDCFC), df = QChar(0xDCDF);
    const QString latin1 = u"C:\\alt\\Gr"_s + fc + df + u"e.txt"_s;
    row("escaped bytes copied one by one", latin1, u"???"_s, u""_s, 0, u"Gr"_s + fc + u".txt"_s);
    row("escaped byte skipped alone", latin1, u"!?!*"_s, u""_s, 0, u"r"_s + df + u"e.txt"_s);
    const QString marked = u"C:\\alt\\"_s + fc + u"\u0301x.txt"_s;
    // A combining mark does not join an escaped byte, nor does an escaped byte join the letter
    // before it.
    row("combining mark after an escaped byte is apart", marked, u"?"_s, u""_s, 0, fc + u".txt"_s);
    row("escaped byte after a letter is apart", u"C:\\alt\\e"_s + fc + u".txt"_s, u"!?"_s, u""_s, 0,
        fc + u".txt"_s);
}

void TestMask::oneRow()
{
    QFETCH(QString, path);
    QFETCH(QString, mask);
    QFETCH(QString, box);
    QFETCH(qsizetype, row);
    QFETCH(QString, expected);

    // Each case uses a fresh run with the given row index, then is repeated with forward slashes.
    const PreviewRun run(mask, box, u'\\');
    const QString name = run.writesRows() ? run.newName(path, row) : u"unchanged"_s;
    QCOMPARE(name, expected);
    // Valid UTF-16 but for bytes copied from a name that is not UTF-8: the
    // disk holds it exactly as it stands.
    QCOMPARE(PathBytes::decode(PathBytes::encode(name)), name);

    QString slashed = path;
    slashed.replace(u'\\', u'/');
    const PreviewRun slashRun(mask, box, u'/');
    QCOMPARE(slashRun.writesRows() ? slashRun.newName(slashed, row) : u"unchanged"_s, expected);
}

// Below U+0300 the cursor steps by code unit without asking for boundaries;
// that must agree with Qt's grapheme boundaries for every pair of such code
// units, in either order.
void TestMask::simpleTextNeedsNoBoundarySearch()
{
    // CR is left out: CR LF is one character, and a CR makes a text not simple.
    for (char16_t first = 0; first < 0x300; ++first) {
        if (first == u'\r')
            continue;
        // Each text starts from one first code unit followed by every second in turn, so it holds
        // each second followed by that first as well.
        QString text;
        for (char16_t second = 0; second < 0x300; ++second) {
            if (second != u'\r')
                text.append(QChar(first)).append(QChar(second));
        }
        // Every unit here is below U+0300 and none is a CR, so each text must count as simple.
        QVERIFY(CharacterCursor::isSimple(text));
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        // Every position up to the end must be a boundary, which means each code unit is a
        // character of its own. The failure message names the unit before the position in hex.
        for (qsizetype position = 1; position <= text.size(); ++position) {
            finder.setPosition(position);
            if (!finder.isAtBoundary())
                QFAIL(qPrintable(
                    u"no boundary after U+%1"_s.arg(int(text[position - 1].unicode()), 4, 16)));
        }
    }
    // CR LF and a combining mark at U+0301 make text not simple, while letters below U+0300 such
    // as ß and umlauts keep it simple.
    QVERIFY(!CharacterCursor::isSimple(u"a\r\nb"));
    QVERIFY(!CharacterCursor::isSimple(u"e\u0301"));
    QVERIFY(CharacterCursor::isSimple(u"Straße_ÄÖÜ 2026"));
}

// Runs without a GUI application, since this test makes no widgets.
QTEST_GUILESS_MAIN(TestMask)
#include "tst_mask.moc"

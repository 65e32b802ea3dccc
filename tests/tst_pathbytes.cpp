// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/pathbytes.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The conversion between a path's bytes and its string, both ways.
class TestPathBytes : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void strayedSurrogatesBecomeReplacementCharacters_data();
    void strayedSurrogatesBecomeReplacementCharacters();
    void displayed_data();
    void displayed();
};

namespace {

// Builds the string decode gives for bytes that are not valid UTF-8: each byte b becomes the lone
// low surrogate U+DC00 + b, so 0xFC becomes U+DCFC. Callers pass bytes from 0x80 up, which gives
// U+DC80 to U+DCFF.
QString escaped(std::initializer_list<uchar> bytes)
{
    QString text;
    for (const uchar byte : bytes)
        text += QChar(char16_t(0xDC00 + byte));
    return text;
}

} // namespace

void TestPathBytes::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");

    // Valid UTF-8 decodes as usual. In each invalid row every offending byte is escaped on its
    // own, so encode gives back the exact bytes.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ascii") << QByteArray("/tmp/Bild 1.jpg") << u"/tmp/Bild 1.jpg"_s;
    QTest::newRow("two-byte") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                            "e")
                              << u"Grüße"_s;
    QTest::newRow("three-byte") << QByteArray("\xe6\x97\xa5\xe2\x82\xac") << u"日€"_s;
    QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x98\x80") << u"😀"_s;
    QTest::newRow("highest code point")
        << QByteArray("\xf4\x8f\xbf\xbf") << QString::fromUcs4(U"\U0010FFFF");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfx") << u"\uFEFFx"_s;
    QTest::newRow("replacement character itself") << QByteArray("Gr\xef\xbf\xbd"
                                                                "e")
                                                  << u"Gr\uFFFDe"_s;
    // Only the stray byte is escaped; its neighbours decode normally.
    QTest::newRow("lone 0x80") << QByteArray("a\x80"
                                             "b")
                               << u"a"_s + escaped({0x80}) + u"b"_s;
    QTest::newRow("lone 0xff") << QByteArray("\xff") << escaped({0xFF});
    QTest::newRow("latin-1 name") << QByteArray("Gr\xfc\xdf"
                                                "e.txt")
                                  << u"Gr"_s + escaped({0xFC, 0xDF}) + u"e.txt"_s;
    QTest::newRow("truncated two-byte at the end")
        << QByteArray("a\xc3") << u"a"_s + escaped({0xC3});
    QTest::newRow("truncated three-byte")
        << QByteArray("\xe2\x82x") << escaped({0xE2, 0x82}) + u"x"_s;
    QTest::newRow("truncated four-byte")
        << QByteArray("\xf0\x9f\x98") << escaped({0xF0, 0x9F, 0x98});
    // Overlong forms are escaped byte by byte, never read as the character they spell: C0 AF stays
    // two escapes, not '/'.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << escaped({0xC0, 0xAF});
    QTest::newRow("overlong three-byte")
        << QByteArray("\xe0\x80\xaf") << escaped({0xE0, 0x80, 0xAF});
    QTest::newRow("overlong four-byte")
        << QByteArray("\xf0\x80\x80\xaf") << escaped({0xF0, 0x80, 0x80, 0xAF});
    // A surrogate written as UTF-8 bytes is escaped too, so decoding never yields a surrogate that
    // encode would treat as an escape.
    QTest::newRow("encoded high surrogate")
        << QByteArray("\xed\xa0\x80") << escaped({0xED, 0xA0, 0x80});
    QTest::newRow("encoded low surrogate as escaped")
        << QByteArray("\xed\xb3\xbc") << escaped({0xED, 0xB3, 0xBC});
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << escaped({0xF4, 0x90, 0x80, 0x80});
    QTest::newRow("lead bytes f5 to ff") << QByteArray("\xf5\xfe") << escaped({0xF5, 0xFE});
    QTest::newRow("lone continuation before a valid sequence")
        << QByteArray("\xbf\xc3\xa4") << escaped({0xBF}) + u"ä"_s;
    // C3 C3 A4: the first C3 finds no continuation byte and is escaped alone, and the scan
    // restarts at the second C3, which with A4 decodes to "ä".
    QTest::newRow("lead byte before a valid sequence")
        << QByteArray("\xc3\xc3\xa4") << escaped({0xC3}) + u"ä"_s;
    QTest::newRow("mixed") << QByteArray("/home/\xc3\xa4/Gr\xfc\xdf"
                                         "e \xf0\x9f\x98\x80\xed\xa0\x80.txt")
                           << u"/home/ä/Gr"_s + escaped({0xFC, 0xDF}) + u"e 😀"_s +
                                  escaped({0xED, 0xA0, 0x80}) + u".txt"_s;
    QTest::newRow("nul is a character") << QByteArray("a\0b", 3) << u"a\0b"_s;
}

// encodeInto writes into a buffer the caller provides and returns a pointer past its last byte, so
// end minus start is the byte count. The buffer must hold maxEncodedSize(path.size()) bytes, which
// the verify checks against the 128 here.
void TestPathBytes::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QCOMPARE(PathBytes::decode(bytes), path);
    QCOMPARE(PathBytes::encode(path), bytes);
    char spelt[128];
    QVERIFY(PathBytes::maxEncodedSize(path.size()) <= qsizetype(sizeof spelt));
    QCOMPARE(QByteArray(spelt, PathBytes::encodeInto(path, spelt) - spelt), bytes);
}

// Such text never comes from a path; a mask may hold it.
void TestPathBytes::strayedSurrogatesBecomeReplacementCharacters_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");

    // A lone high surrogate is no escape, so encode writes U+FFFD, that is EF BF BD.
    QTest::newRow("lone high surrogate") << u"a"_s + QChar(0xD800) << QByteArray("a\xef\xbf\xbd");
    // U+DC7F lies below the escape range U+DC80 to U+DCFF, so it is a stray surrogate and also
    // becomes U+FFFD.
    QTest::newRow("low surrogate below the escapes")
        << QString(QChar(0xDC7F)) << QByteArray("\xef\xbf\xbd");
    // D800 followed by DCFC forms a valid pair, U+10000 + 0xFC = U+100FC. It is encoded as F0 90
    // 83 BC, not as the escaped byte 0xFC.
    QTest::newRow("high surrogate before an escape makes a pair")
        << QString(QChar(0xD800)) + QChar(0xDCFC) << QByteArray("\xf0\x90\x83\xbc");
}

void TestPathBytes::strayedSurrogatesBecomeReplacementCharacters()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QCOMPARE(PathBytes::encode(path), bytes);
}

void TestPathBytes::displayed_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << u"/tmp/Grüße 😀.txt"_s << u"/tmp/Grüße 😀.txt"_s;
    // displayed gives one U+FFFD for each escaped byte, here two for FC DF.
    QTest::newRow("escapes") << u"Gr"_s + escaped({0xFC, 0xDF}) + u"e"_s << u"Gr\uFFFD\uFFFDe"_s;
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u"x"_s << u"\uFFFDx"_s;
    // A valid surrogate pair after an escape stays as it is; only the escape is replaced.
    QTest::newRow("pair after an escape") << escaped({0xFF}) + u"😀"_s << u"\uFFFD😀"_s;
}

void TestPathBytes::displayed()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(PathBytes::displayed(path), shown);
}

// Only static functions are tested, so no application object is created.
QTEST_APPLESS_MAIN(TestPathBytes)
#include "tst_pathbytes.moc"

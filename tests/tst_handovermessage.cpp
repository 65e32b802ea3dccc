// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "handovermessages.h"

#include <QTest>
#include <QtEndian>

using Paths = QList<QByteArray>;

namespace {

// Four bytes of a quint32 in big-endian order, the width of every version, size, count and length
// field in the format.
QByteArray number(quint32 value)
{
    // qToBigEndian swaps bytes only on little-endian hosts, so the same value gives the same four
    // bytes on any machine.
    const quint32 bigEndian = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&bigEndian), sizeof bigEndian);
}

// A message spelt out by hand, so the tests pin the format down byte by byte.
// Version 1, which later starts of older builds still send, has no token.
QByteArray message(quint32 count, const Paths &paths, const QByteArray &magic = "Taufwerk",
                   quint32 version = 1, const QByteArray &token = {})
{
    QByteArray body = number(count);
    // Version 2 puts the token's length and bytes before the count; prepend keeps that order
    // though the count was written first.
    if (version == 2)
        body.prepend(number(quint32(token.size())) + token);
    for (const QByteArray &path : paths)
        body += number(quint32(path.size())) + path;
    // The header is 16 bytes: 8 of magic, the version, then the size of the whole message with the
    // header included. Example: message(0, {}) has a 4-byte body, so its size field reads 20 and
    // the result is 20 bytes long.
    return magic + number(version) + number(quint32(16 + body.size())) + body;
}

} // namespace

// Each slot ending in _data fills rows of columns, and QTest runs the slot of the same name once
// per row, handing it the columns through QFETCH.
class TestHandOverMessage : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void activationToken_data();
    void activationToken();
    void encodeIsTheFormat_data();
    void encodeIsTheFormat();
    void encodeRefusesOversized();
    void announcedSize_data();
    void announcedSize();
};

void TestHandOverMessage::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Paths>("paths");

    // Paths travel as raw bytes: the second is not valid UTF-8 and must still come back unchanged.
    const Paths three{"/home/anna/Bild 1.jpg", "/tmp/caf\xe9.txt", "/"};
    const QByteArray good = message(3, three);
    QTest::newRow("three paths, one not UTF-8") << good << true << three;
    QTest::newRow("empty path list") << message(0, {}) << true << Paths();
    QTest::newRow("truncated") << good.chopped(1) << false << Paths();
    // The first 16 bytes are a complete header, yet without the count that follows it the message
    // is still invalid.
    QTest::newRow("header only") << good.first(16) << false << Paths();
    QTest::newRow("half a header") << good.first(10) << false << Paths();
    QTest::newRow("empty") << QByteArray() << false << Paths();
    QTest::newRow("trailing bytes") << good + 'x' << false << Paths();
    QTest::newRow("wrong magic") << message(3, three, "Tauwerk!") << false << Paths();
    QTest::newRow("other version") << message(3, three, "Taufwerk", 3) << false << Paths();
    QTest::newRow("with a token") << message(3, three, "Taufwerk", 2, "xyz_TIME42") << true
                                  << three;
    QTest::newRow("count larger than the paths") << message(4, three) << false << Paths();
    QTest::newRow("count smaller than the paths") << message(2, three) << false << Paths();
    // A count near 2^32 with three paths behind it must be refused from the bytes actually
    // present, not trusted as a number of entries.
    QTest::newRow("count beyond any room") << message(0xffffffff, three) << false << Paths();
    QTest::newRow("empty path") << message(1, {""}) << false << Paths();
    QTest::newRow("NUL inside a path")
        << message(1, {QByteArray("/tmp/a\0b", 8)}) << false << Paths();
    QByteArray longPath = message(1, {"/x"});
    // In version 1 offset 16 holds the count, so offset 20 is the first path's length; 0x7fffffff
    // reaches far beyond the end.
    longPath.replace(20, 4, number(0x7fffffff)); // a length past the end
    QTest::newRow("path length past the end") << longPath << false << Paths();
    QByteArray oversized = message(0, {});
    // Offset 12 is the size field; resize pads with zeros so the real length matches the announced
    // one, leaving only the limit to refuse it.
    oversized.replace(12, 4, number(quint32(HandOverMessage::maxSize + 1)));
    oversized.resize(HandOverMessage::maxSize + 1, '\0');
    QTest::newRow("oversized") << oversized << false << Paths();
    QByteArray undersized = message(0, {});
    // A size of 16 covers the header alone and leaves no room for the four-byte count.
    undersized.replace(12, 4, number(16)); // no room for the count
    QTest::newRow("size smaller than a header and count")
        << undersized.first(16) << false << Paths();
    QTest::newRow("garbage") << QByteArray("\x00\xff GET / HTTP/1.1\r\n\r\n", 21) << false
                             << Paths();
}

void TestHandOverMessage::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(Paths, paths);
    // decode yields only the paths, and nullopt for any message it rejects.
    const std::optional<Paths> decoded = HandOverMessage::decode(bytes);
    QCOMPARE(decoded.has_value(), valid);
    if (valid)
        QCOMPARE(*decoded, paths);
}

// The new start's activation token rides along; a message without one, or
// from an older start, has none, and a broken token spoils the message.
void TestHandOverMessage::activationToken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("token");
    const Paths one{"/tmp/a.jpg"};
    const QByteArray startupId = "pcmanfm-1234-host-taufwerk-0_TIME5678";
    QTest::newRow("X11 startup id")
        << message(1, one, "Taufwerk", 2, startupId) << true << startupId;
    QTest::newRow("no token") << message(1, one, "Taufwerk", 2) << true << QByteArray();
    QTest::newRow("older start") << message(1, one) << true << QByteArray();
    QTest::newRow("NUL in the token")
        << message(1, one, "Taufwerk", 2, QByteArray("ab\0c", 4)) << false << QByteArray();
    QTest::newRow("token longer than allowed")
        << message(1, one, "Taufwerk", 2, QByteArray(HandOverMessage::maxTokenSize + 1, 'a'))
        << false << QByteArray();
    QByteArray past = message(1, one, "Taufwerk", 2, "abc");
    // In version 2 offset 16 holds the token's length; 200 points past the three token bytes and
    // the rest.
    past.replace(16, 4, number(200)); // a token length past the end
    QTest::newRow("token length past the end") << past << false << QByteArray();
}

void TestHandOverMessage::activationToken()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QByteArray, token);
    // read returns the activation token besides the paths, which decode leaves out.
    const std::optional<HandOverMessage::Contents> contents = HandOverMessage::read(bytes);
    QCOMPARE(contents.has_value(), valid);
    if (valid) {
        QCOMPARE(contents->activationToken, token);
        QCOMPARE(contents->paths, Paths{"/tmp/a.jpg"});
    }
}

void TestHandOverMessage::encodeIsTheFormat_data()
{
    QTest::addColumn<Paths>("paths");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("tokenSent");
    const Paths three{"/a", "/tmp/caf\xe9.txt", "/home/anna/Ölbild.png"};
    QTest::newRow("none") << Paths() << QByteArray() << QByteArray();
    QTest::newRow("three") << three << QByteArray() << QByteArray();
    QTest::newRow("three with a Wayland token")
        << three << QByteArray("wl-token-0815") << QByteArray("wl-token-0815");
    // A token no desktop could use is left out rather than spoiling the files.
    QTest::newRow("token with NUL left out") << three << QByteArray("a\0b", 3) << QByteArray();
    QTest::newRow("overlong token left out")
        << three << QByteArray(HandOverMessage::maxTokenSize + 1, 't') << QByteArray();
}

void TestHandOverMessage::encodeIsTheFormat()
{
    QFETCH(Paths, paths);
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, tokenSent);
    const QByteArray encoded = HandOverMessage::encode(paths, token);
    // encode writes version 2 every time; a token that cannot be sent is dropped, so the expected
    // bytes carry tokenSent rather than token.
    QCOMPARE(encoded, message(quint32(paths.size()), paths, "Taufwerk", 2, tokenSent));
    // The encoded bytes must round-trip through both readers: decode gives back the paths, read
    // the token that was sent.
    QCOMPARE(HandOverMessage::decode(encoded), std::optional<Paths>(paths));
    QCOMPARE(HandOverMessage::read(encoded)->activationToken, tokenSent);
}

void TestHandOverMessage::encodeRefusesOversized()
{
    const QByteArray path(HandOverMessage::maxSize / 2, 'a');
    // One path of half the maximum plus its headers still fits; a second pushes past maxSize, and
    // encode then returns an empty array instead of a message.
    QVERIFY(!HandOverMessage::encode({path}).isEmpty());
    QVERIFY(HandOverMessage::encode({path, path}).isEmpty());
}

// What a reader sees while the bytes come in.
void TestHandOverMessage::announcedSize_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<qsizetype>("size");
    const QByteArray good = message(1, {"/x"});
    // announcedSize gives 0 while the bytes so far could still begin a valid message, the full
    // size once the 16-byte header is in, and -1 as soon as they cannot.
    QTest::newRow("nothing yet") << QByteArray() << qsizetype(0);
    QTest::newRow("part of the magic") << good.first(3) << qsizetype(0);
    QTest::newRow("part of the header") << good.first(15) << qsizetype(0);
    QTest::newRow("whole header") << good.first(16) << good.size();
    QTest::newRow("whole message") << good << good.size();
    // One wrong byte is enough for -1: the magic is checked against what has arrived before the
    // header is complete.
    QTest::newRow("wrong first byte") << QByteArray("X") << qsizetype(-1);
    QTest::newRow("other version") << message(1, {"/x"}, "Taufwerk", 0).first(16) << qsizetype(-1);
    QByteArray oversized = good;
    oversized.replace(12, 4, number(quint32(HandOverMessage::maxSize + 1)));
    // The limit is applied to the announced size alone, before any more bytes come in.
    QTest::newRow("more than the maximum") << oversized.first(16) << qsizetype(-1);
}

void TestHandOverMessage::announcedSize()
{
    QFETCH(QByteArray, received);
    QFETCH(qsizetype, size);
    QCOMPARE(HandOverMessage::announcedSize(received), size);
}

// Runs the slots without creating an application object; these tests work on byte arrays only.
QTEST_APPLESS_MAIN(TestHandOverMessage)
#include "tst_handovermessage.moc"

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/filenamerules.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Reason)

// The names Windows and the FAT family refuse, found from the name alone.
class TestFileNameRules : public QObject {
    Q_OBJECT

private slots:
    void windowsRules_data();
    void windowsRules();
    void posixRulesRefuseNothing();
};

void TestFileNameRules::windowsRules_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<Reason>("reason"); // when refused
    QTest::addColumn<QString>("text");  // when refused

    const auto refused = [](const char *row, const QString &name, Reason reason,
                            const QString &text) {
        QTest::newRow(row) << name << true << reason << text;
    };
    const auto allowed = [](const char *row, const QString &name) {
        QTest::newRow(row) << name << false << Reason::NameNotAllowed << QString();
    };
    // The device name as the new name spells it.
    const auto reserved = [&refused](const char *row, const QString &name, const QString &device) {
        refused(row, name, Reason::ReservedName,
                u"„%1“ ist unter Windows ein reservierter Name."_s.arg(device));
    };
    const QString control = u"Das Steuerzeichen %1 ist in Dateinamen nicht erlaubt."_s;
    const QString longPart(255, u'x');

    reserved("CON", u"CON"_s, u"CON"_s);
    reserved("con.txt", u"con.txt"_s, u"con"_s);
    reserved("Com1", u"Com1"_s, u"Com1"_s);
    reserved("LPT9.tar.gz", u"LPT9.tar.gz"_s, u"LPT9"_s);
    reserved("nul before blanks", u"nul .txt"_s, u"nul"_s);
    reserved("PRN in a folder part", u"PRN/a.txt"_s, u"PRN"_s);
    reserved("aux after a backslash", u"d\\aux"_s, u"aux"_s);
    allowed("CONX", u"CONX.txt"_s);
    allowed("COM0", u"COM0"_s);
    allowed("LPT10", u"LPT10"_s);
    allowed("xCON", u"xCON"_s);
    allowed("CON inside", u"a.CON"_s);

    for (const QChar character : QStringView(u"<>:\"|?*")) {
        const QString name = u"a"_s + character + u"b.txt"_s;
        const QByteArray row = u"character %1"_s.arg(character).toUtf8();
        refused(row.constData(), name, Reason::ForbiddenCharacter,
                u"Das Zeichen „%1“ ist in Dateinamen nicht erlaubt."_s.arg(character));
    }
    refused("first of two characters", u"a?b:c"_s, Reason::ForbiddenCharacter,
            u"Das Zeichen „?“ ist in Dateinamen nicht erlaubt."_s);
    refused("U+0001", u"a\u0001b"_s, Reason::ControlCharacter, control.arg(u"U+0001"_s));
    refused("U+001F", u"a\u001fb"_s, Reason::ControlCharacter, control.arg(u"U+001F"_s));
    refused("tab", u"a\tb"_s, Reason::ControlCharacter, control.arg(u"U+0009"_s));
    allowed("U+007F", u"a\u007fb"_s);
    allowed("umlaut and emoji", u"Bäume 🌳.txt"_s);

    const QString trailing = u"Ein Name darf nicht auf einen Punkt oder ein Leerzeichen enden."_s;
    refused("trailing dot", u"a."_s, Reason::TrailingDotOrBlank, trailing);
    refused("trailing blank", u"a.txt "_s, Reason::TrailingDotOrBlank, trailing);
    refused("trailing dot on a folder part", u"d./a.txt"_s, Reason::TrailingDotOrBlank, trailing);
    allowed("leading blank and dot", u" .a"_s);
    allowed("dot parts left to the plan", u"./../a"_s);

    const QString tooLong = u"Der Name ist zu lang für das Dateisystem."_s;
    allowed("255 units", longPart);
    refused("256 units", longPart + u'x', Reason::NameTooLong, tooLong);
    refused("256 units in a folder part", longPart + u"x/a"_s, Reason::NameTooLong, tooLong);
    // An emoji is two UTF-16 units: 127 of them and one more unit are 255.
    allowed("255 units with emoji", QString(127, QChar()).replace(QChar(), u"🌳"_s) + u'x');
    refused("256 units with emoji", QString(128, QChar()).replace(QChar(), u"🌳"_s),
            Reason::NameTooLong, tooLong);
    reserved("device name before a long part", u"CON/"_s + longPart + u'x', u"CON"_s);
}

void TestFileNameRules::windowsRules()
{
    QFETCH(QString, newName);
    QFETCH(bool, refused);
    QFETCH(Reason, reason);
    QFETCH(QString, text);

    const std::optional<NameFault> fault = nameRuleFault(newName, NameRules::Windows);
    QCOMPARE(fault.has_value(), refused);
    if (!refused)
        return;
    QCOMPARE(fault->reason, reason);
    QCOMPARE(nameFaultText(fault->reason, newName), text);
}

void TestFileNameRules::posixRulesRefuseNothing()
{
    for (const QString &name : {u"CON"_s, u"a:b"_s, u"a."_s, u"a\u0001"_s, QString(300, u'x')})
        QVERIFY(!nameRuleFault(name, NameRules::Posix));
}

QTEST_APPLESS_MAIN(TestFileNameRules)
#include "tst_filenamerules.moc"

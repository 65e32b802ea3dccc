// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rename/filenamerules.h"
#include "rename/mountfield.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include "rename/bootsector_linux.h"

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Reason)

#ifdef Q_OS_LINUX
namespace {

// The writing end of a FIFO, opened by a thread of its own: the open waits
// until something opens the FIFO for reading, and the thread closes it again
// at once, so that the reader meets the end rather than waiting for ever.
// Whether anything opened the FIFO is known as soon as that reader is back.
class FifoWriter {
public:
    explicit FifoWriter(const QByteArray &path)
        : m_path(path), m_thread([this] {
              const int end = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
              m_opened = true;
              if (end >= 0)
                  ::close(end);
          })
    {
    }
    // Opening for reading without waiting lets a writer still waiting go.
    ~FifoWriter()
    {
        const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_thread.join();
        if (reader >= 0)
            ::close(reader);
    }
    FifoWriter(const FifoWriter &) = delete;
    FifoWriter &operator=(const FifoWriter &) = delete;

    bool wasOpened() const { return m_opened; }

private:
    QByteArray m_path;
    std::atomic<bool> m_opened = false;
    std::thread m_thread;
};

} // namespace
#endif

// The names Windows and the FAT family refuse, found from the name alone.
class TestFileNameRules : public QObject {
    Q_OBJECT

private slots:
    void windowsRules_data();
    void windowsRules();
    void posixRulesRefuseNothing();
    void fileSystemRules_data();
    void fileSystemRules();
    void foundRulesAskNoSystem_data();
    void foundRulesAskNoSystem();
    void mountFieldUnescaped_data();
    void mountFieldUnescaped();
    void bootSectorOnlyOfABlockDevice_data();
    void bootSectorOnlyOfABlockDevice();
    void bootSectorOfALoopDevice();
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

// The rules of the drivers Linux reaches FAT, exFAT and NTFS through, which
// refuse what the disk refuses rather than what Windows does.
void TestFileNameRules::fileSystemRules_data()
{
    QTest::addColumn<int>("rules"); // a NameRules
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("text"); // empty where the name passes

    const QString character = u"Das Zeichen „%1“ ist in Dateinamen nicht erlaubt."_s;
    const QString unsupported = u"Das Dateisystem nimmt das Zeichen „%1“ nicht an."_s;
    const QString tooLong = u"Der Name ist zu lang für das Dateisystem."_s;
    const QString umlauts(130, u'ä');
    const QString longPart(256, u'x');
    const auto row = [](const char *tag, NameRules rules, const QString &name,
                        const QString &text) { QTest::newRow(tag) << int(rules) << name << text; };
    row("fat: colon", NameRules::Fat, u"a:b"_s, character.arg(u":"_s));
    row("fat: backslash is a character", NameRules::Fat, u"a\\b"_s, character.arg(u"\\"_s));
    row("fat: trailing dot", NameRules::Fat, u"a."_s,
        u"Ein Name darf nicht auf einen Punkt oder ein Leerzeichen enden."_s);
    row("fat: device name", NameRules::Fat, u"con.txt"_s,
        u"„con“ ist unter Windows ein reservierter Name."_s);
    row("fat: 130 umlauts", NameRules::Fat, umlauts, QString());
    row("fat: 256 units", NameRules::Fat, longPart, tooLong);
    row("exfat-fuse: backslash", NameRules::ExfatFuse, u"a\\b"_s, character.arg(u"\\"_s));
    row("exfat-fuse: star", NameRules::ExfatFuse, u"ä*"_s, character.arg(u"*"_s));
    row("exfat-fuse: trailing dot and blank", NameRules::ExfatFuse, u"a. "_s, QString());
    row("exfat-fuse: device name", NameRules::ExfatFuse, u"CON"_s, QString());
    row("exfat-fuse: 130 umlauts", NameRules::ExfatFuse, umlauts, QString());
    row("exfat-fuse: 256 units", NameRules::ExfatFuse, longPart, tooLong);
    row("fusefat: umlaut", NameRules::FuseFat, u"ä*"_s, unsupported.arg(u"ä"_s));
    row("fusefat: emoji whole", NameRules::FuseFat, u"a🌳"_s, unsupported.arg(u"🌳"_s));
    row("fusefat: U+007F", NameRules::FuseFat, u"a\u007f"_s,
        u"Das Steuerzeichen U+007F ist in Dateinamen nicht erlaubt."_s);
    row("fusefat: trailing dot", NameRules::FuseFat, u"a."_s, QString());
    row("fusefat: printable ASCII", NameRules::FuseFat, u"a+b[c];d,e=f"_s, QString());
    row("ntfs: colon and trailing dot", NameRules::Ntfs, u"a:b."_s, QString());
    row("ntfs: 130 umlauts", NameRules::Ntfs, umlauts, QString());
    row("ntfs: 256 units", NameRules::Ntfs, longPart, tooLong);
}

void TestFileNameRules::fileSystemRules()
{
    QFETCH(int, rules);
    QFETCH(QString, newName);
    QFETCH(QString, text);

    const std::optional<NameFault> fault = nameRuleFault(newName, NameRules(rules));
    QCOMPARE(fault.has_value(), !text.isEmpty());
    if (fault)
        QCOMPARE(nameFaultText(fault->reason, newName, NameRules(rules)), text);
    QVERIFY(countsUtf16Units(NameRules(rules)));
}

void TestFileNameRules::foundRulesAskNoSystem_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("rules"); // a NameRules

    QTest::newRow("a folder found") << u"/media/stick/"_s << int(NameRules::FuseFat);
    QTest::newRow("another folder found") << u"/home/anna/"_s << int(NameRules::Posix);
    QTest::newRow("a folder not found") << u"/home/"_s << int(NameRules::Windows);
    QTest::newRow("the root, not found") << u"/"_s << int(NameRules::Windows);
}

// Rules found beforehand stand for their folders; any other folder gets the
// Windows rules rather than asking its file system, which may not answer.
void TestFileNameRules::foundRulesAskNoSystem()
{
    QFETCH(QString, folder);
    QFETCH(int, rules);
    const QHash<QString, NameRules> found{{u"/media/stick/"_s, NameRules::FuseFat},
                                          {u"/home/anna/"_s, NameRules::Posix}};
    FolderNameRules folderRules(found);
    QCOMPARE(folderRules(folder), NameRules(rules));
    QCOMPARE(folderRules(folder), NameRules(rules)); // asked again, as the last folder
}

void TestFileNameRules::mountFieldUnescaped_data()
{
    QTest::addColumn<QByteArray>("field"); // as the table of mounts spells it
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain") << QByteArray("/dev/sdb1") << QByteArray("/dev/sdb1");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("blank") << QByteArray("/media/USB\\040Stick") << QByteArray("/media/USB Stick");
    QTest::newRow("tab, line break, backslash")
        << QByteArray("a\\011b\\012c\\134d") << QByteArray("a\tb\nc\\d");
    QTest::newRow("escaped backslash before digits")
        << QByteArray("a\\134040") << QByteArray("a\\040");
    QTest::newRow("escape at the very end") << QByteArray("a\\040") << QByteArray("a ");
    QTest::newRow("backslash without digits") << QByteArray("a\\b") << QByteArray("a\\b");
    QTest::newRow("too few digits at the end") << QByteArray("a\\04") << QByteArray("a\\04");
    QTest::newRow("beyond a byte") << QByteArray("\\400") << QByteArray("\\400");
    QTest::newRow("no octal digit") << QByteArray("\\089") << QByteArray("\\089");
    QTest::newRow("byte that is no UTF-8") << QByteArray("Gr\\374n") << QByteArray("Gr\xfcn");
}

void TestFileNameRules::mountFieldUnescaped()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, bytes);
    QCOMPARE(unescapedMountField(field), bytes);
}

void TestFileNameRules::bootSectorOnlyOfABlockDevice_data()
{
    QTest::addColumn<QByteArray>("source"); // as the table of mounts spells it
    QTest::addColumn<QByteArray>("fifo");   // where a FIFO is planted
    QTest::addColumn<QByteArray>("link");   // a link to it, if any

    QTest::newRow("FIFO at the name as the table spells it")
        << QByteArray("USB\\040Stick") << QByteArray("USB\\040Stick") << QByteArray();
    QTest::newRow("FIFO at the name meant")
        << QByteArray("USB\\040Stick") << QByteArray("USB Stick") << QByteArray();
    QTest::newRow("link to a FIFO at the name meant")
        << QByteArray("USB\\040Stick") << QByteArray("fifo") << QByteArray("USB Stick");
    QTest::newRow("FIFO named with a tab, a line break and a backslash")
        << QByteArray("a\\011b\\012c\\134d") << QByteArray("a\tb\nc\\d") << QByteArray();
}

// A mount's source names a block device only when the table is taken at its
// word: whatever else stands at its name, or at its spelling, is never
// opened, so that nothing planted there can hold the check.
void TestFileNameRules::bootSectorOnlyOfABlockDevice()
{
#ifndef Q_OS_LINUX
    QSKIP("Linux's table of mounts");
#else
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, fifo);
    QFETCH(QByteArray, link);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    QVERIFY(::mkfifo(folder + fifo, 0600) == 0);
    if (!link.isEmpty())
        QVERIFY(::symlink(folder + fifo, folder + link) == 0);

    const FifoWriter writer(folder + fifo);
    QCOMPARE(bootSectorName(folder + source, std::chrono::seconds(2)), QByteArray());
    QVERIFY(!writer.wasOpened());
#endif
}

// A real block device is still read: an exFAT image on a loop device, named
// as the table of mounts would name it.
void TestFileNameRules::bootSectorOfALoopDevice()
{
#ifndef Q_OS_LINUX
    QSKIP("Linux's loop devices");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString image = dir.filePath(u"exfat.img"_s);
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(8 << 20));
    file.close();
    // What the tool printed, or nothing where it failed.
    const auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        const bool ran = process.waitForFinished(60'000) &&
                         process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return ran ? std::optional(process.readAllStandardOutput().trimmed()) : std::nullopt;
    };
    if (!run(u"mkfs.exfat"_s, {image}))
        QSKIP("no mkfs.exfat here");
    const std::optional<QByteArray> loop = run(u"losetup"_s, {u"-f"_s, u"--show"_s, image});
    if (!loop || loop->isEmpty())
        QSKIP("no loop device may be set up here");
    const auto detach = qScopeGuard([&] {
        run(u"losetup"_s, {u"-d"_s, QString::fromUtf8(*loop)});
    });
    QCOMPARE(bootSectorName(*loop, std::chrono::seconds(10)), QByteArray("exfat"));
#endif
}

QTEST_APPLESS_MAIN(TestFileNameRules)
#include "tst_filenamerules.moc"

// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "filetree.h"
#include "mainwindowfixture.h"
#include "permissionbits.h"
#include "privatemount.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using TestSupport::contentsOf;
using TestSupport::writeFile;

namespace {

// What the file at path holds, its path in bytes as the system takes it.
QByteArray rawContents(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    char buffer[256];
    const ssize_t size = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return QByteArray(buffer, size < 0 ? 0 : size);
}

// The names in a directory as the system holds them, bytes and all.
QList<QByteArray> rawNames(const QString &directory)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// A drop as a file manager sends it: the URI list exactly as given.
bool dropUriList(QWidget *target, const QByteArray &uris)
{
    return TestSupport::drop(target, TestSupport::RawMimeData(u"text/uri-list"_s, uris));
}

QByteArray fileUri(const QByteArray &directory, const QByteArray &encodedName)
{
    return "file://" + directory.toPercentEncoding("/") + '/' + encodedName + "\r\n";
}

QString failureLine(const QString &oldName, const QString &newName, int error)
{
    return oldName + u" → "_s + newName + u": "_s + Failure::ofNative(error).text;
}

} // namespace

// Odd and hostile input through the real window, with real files: each has a
// clear outcome, and nothing the user had is lost.
class TestHostileInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void veryLongMask();
    void pastedLineBreaks_data();
    void pastedLineBreaks();
    void exportOntoFullFileSystem();
    void oddNamesRenamed_data();
    void oddNamesRenamed();
    void nonUtf8Name_data();
    void nonUtf8Name();
    void nulInDroppedPath_data();
    void nulInDroppedPath();
    void parentFolderAfterALink_data();
    void parentFolderAfterALink();
    void vanishedBeforeRename();
    void readOnlyDirectory();
    void reasonsInGerman_data();
    void reasonsInGerman();

private:
    QString makeFile(const QString &name, const QByteArray &contents = "Inhalt");
    QStringList previewRows() const;
    QListView *list() const { return m_app->fileList(); }
    void typeMaskAndRename(const QString &mask);
    QStringList reportedLines();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
};

void TestHostileInput::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(m_app->show());
}

void TestHostileInput::cleanup()
{
    m_app.reset();
    m_dir.reset();
}

QString TestHostileInput::makeFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir->filePath(name);
    if (!writeFile(path, contents))
        qWarning("cannot create %s", qPrintable(path));
    return path;
}

QStringList TestHostileInput::previewRows() const
{
    const FileListModel *model = m_app->model();
    QStringList rows;
    for (qsizetype row = 0; row < model->size(); ++row)
        rows.append(model->newName(row));
    return rows;
}

// A mask of 100,000 characters is taken whole, and each key still renames
// every row: "?" past the end of a name adds nothing.
void TestHostileInput::veryLongMask()
{
    QVERIFY(m_app->dropIn(m_dir->path(), {u"Hafen.jpg"_s, u"Strand.jpg"_s}));
    const QString mask = u"*_/a#3/e_"_s + QString(99'991, u'?');
    QCOMPARE(mask.size(), 100'000);
    QGuiApplication::clipboard()->setText(mask);
    QTest::keyClick(m_app->maskEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_app->maskEdit()->text(), mask);
    QCOMPARE(previewRows(), (QStringList{u"Hafen_000_Hafen.jpg"_s, u"Strand_001_Strand.jpg"_s}));

    QTest::keyClicks(m_app->maskEdit(), u"!x"_s);
    QCOMPARE(m_app->maskEdit()->text().size(), 100'002);
    QCOMPARE(previewRows(), (QStringList{u"Hafen_000_Hafenx.jpg"_s, u"Strand_001_Strandx.jpg"_s}));
}

void TestHostileInput::pastedLineBreaks_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("mask");
    QTest::newRow("line end copied along") << u"Bild_/a#2/e\n"_s << u"Bild_/a#2/e"_s;
    QTest::newRow("Windows line ends") << u"Bild_\r\n/a#2/e\r\n"_s << u"Bild_/a#2/e"_s;
    QTest::newRow("Unicode separators") << u"Bild_\u2028/a#2/e\u2029"_s << u"Bild_/a#2/e"_s;
    QTest::newRow("tab kept") << u"Bild\t/a#2/e"_s << u"Bild\t/a#2/e"_s;
}

// A line box holds one line: a pasted mask loses its line breaks, so no file
// name gets one, and the lines run together as in a browser's text field.
void TestHostileInput::pastedLineBreaks()
{
    QFETCH(QString, pasted);
    QFETCH(QString, mask);
    QVERIFY(m_app->dropIn(m_dir->path(), {u"a.jpg"_s, u"b.jpg"_s}));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(m_app->maskEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_app->maskEdit()->text(), mask);
    const QString first = mask.left(mask.indexOf(u'/'));
    QCOMPARE(previewRows(), (QStringList{first + u"00.jpg"_s, first + u"01.jpg"_s}));

    QTest::keyClick(m_app->extensionEdit(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!m_app->extensionEdit()->text().contains(u'\n'));
}

// A full file system fails the export with the system's own reason; the list
// exported before stays whole, and no piece of the new one is left behind.
void TestHostileInput::exportOntoFullFileSystem()
{
    const QString full = m_dir->filePath(u"voll"_s);
    QVERIFY(QDir().mkpath(full));
    const auto mount = PrivateMount::tmpfs(full, 64);
    if (!mount)
        QSKIP("no file system can be mounted here");
    const QString exportPath = full + u"/dateiliste.rtf"_s;
    QVERIFY(writeFile(exportPath, "alte Liste\r\n"));
    QStringList names;
    for (int i = 0; i < 5000; ++i)
        names.append(u"Urlaubsbild %1.jpg"_s.arg(i, 5, 10, QChar(u'0')));
    m_app->window()->setExportDirectory(QDir::toNativeSeparators(full));
    QStringList paths;
    for (const QString &name : names)
        paths.append(u"/ablage/"_s + name);
    QVERIFY(m_app->drop(paths));

    m_app->click(Control::ExportButton);
    const auto &asked = m_app->prompt().asked;
    QCOMPARE(asked.size(), 2); // replace it? Yes; then the failure
    QCOMPARE(asked[1].text, u"Fehler in <Export>\n\nNummer :"_s + QString::number(ENOSPC) +
                                u" - "_s + Failure::ofNative(ENOSPC).text + u"\n\nOrdner: "_s +
                                full);
    QCOMPARE(asked[1].kind, MessageKind::Error);
    QCOMPARE(contentsOf(exportPath), QByteArray("alte Liste\r\n"));
    QCOMPARE(QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"dateiliste.rtf"_s});
    QVERIFY(!m_app->button(Control::OpenListButton)->isEnabled());
}

// As a person does, the button is clicked once the marks are shown: until the
// check has found a folder's name rules, the batch takes the strictest.
void TestHostileInput::typeMaskAndRename(const QString &mask)
{
    QTest::keyClicks(m_app->maskEdit(), mask);
    QVERIFY(m_app->waitForMarks());
    m_app->click(Control::RenameButton);
}

// The failure message, one line per entry: the headline, then each failed row.
QStringList TestHostileInput::reportedLines()
{
    const auto &asked = m_app->prompt().asked;
    if (asked.size() != 1 || asked[0].kind != MessageKind::Error)
        return {u"<no single failure message>"_s};
    return asked[0].text.split(u'\n');
}

void TestHostileInput::oddNamesRenamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("leading dash") << u"-rf.txt"_s;
    QTest::newRow("newline") << u"zwei\nZeilen.txt"_s;
    QTest::newRow("backslash") << u"C:\\Fotos\\Hafen.jpg"_s;
    QTest::newRow("blank and dots") << u" ..txt"_s;
}

// Such names are names like any other: no shell or separator sees them.
void TestHostileInput::oddNamesRenamed()
{
    QFETCH(QString, name);
    makeFile(name, name.toUtf8());
    QVERIFY(m_app->dropIn(m_dir->path(), {name}));
    QCOMPARE(m_app->model()->path(0), m_dir->filePath(name));
    typeMaskAndRename(u"neu_*"_s);
    QVERIFY(m_app->prompt().asked.isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"neu_"_s + name});
    QCOMPARE(contentsOf(m_dir->filePath(u"neu_"_s + name)), name.toUtf8());
}

void TestHostileInput::nonUtf8Name_data()
{
    QTest::addColumn<QList<QByteArray>>("others");
    QTest::addColumn<QList<QByteArray>>("after");
    QTest::addColumn<QStringList>("report");

    const QByteArray sibling = "Gr\xef\xbf\xbd\xef\xbf\xbd"
                               "e.txt"; // U+FFFD twice
    const QByteArray renamed = "Gr\xfc_neu.txt";
    QTest::newRow("alone") << QList<QByteArray>{} << QList<QByteArray>{renamed} << QStringList{};
    QTest::newRow("beside a sibling spelt with U+FFFD")
        << QList<QByteArray>{sibling} << QList<QByteArray>{sibling, renamed} << QStringList{};
    QTest::newRow("new name taken")
        << QList<QByteArray>{renamed}
        << QList<QByteArray>{renamed, "Gr\xfc\xdf"
                                      "e.txt"}
        << QStringList{u"1 von 1 Eintrag konnte nicht umbenannt werden:"_s,
                       failureLine(u"Gr\uFFFD\uFFFDe.txt"_s, u"Gr\uFFFD_neu.txt"_s, EEXIST)};
}

// A name that is no UTF-8 (Latin-1 from an old disk) keeps its bytes from the
// drop to the disk: listed and previewed with U+FFFD in place of the odd
// bytes, exported and renamed with the bytes themselves, and a sibling whose
// name holds U+FFFD is never touched.
void TestHostileInput::nonUtf8Name()
{
    QFETCH(QList<QByteArray>, others);
    QFETCH(QList<QByteArray>, after);
    QFETCH(QStringList, report);
    const QByteArray directory = QFile::encodeName(m_dir->path());
    const auto create = [&](const QByteArray &name) {
        const int fd = ::open(directory + '/' + name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool written =
            fd >= 0 && ::write(fd, name.constData(), size_t(name.size())) == ssize_t(name.size());
        ::close(fd);
        return written;
    };
    const QByteArray latin1 = "Gr\xfc\xdf"
                              "e.txt";
    QVERIFY(create(latin1));
    for (const QByteArray &name : others)
        QVERIFY(create(name));

    QVERIFY(dropUriList(list(), fileUri(directory, "Gr%FC%DFe.txt")));
    const FileListModel *model = m_app->model();
    QCOMPARE(model->size(), 1);
    const QString escaped = QString(QChar(0xDCFC)) + QChar(0xDCDF);
    QCOMPARE(model->path(0), m_dir->filePath(u"Gr"_s + escaped + u"e.txt"_s));
    QCOMPARE(model->index(0, FileListModel::PathColumn).data().toString(),
             m_dir->filePath(u"Gr\uFFFD\uFFFDe.txt"_s));

    QTest::keyClicks(m_app->maskEdit(), u"???_neu"_s);
    QCOMPARE(model->newName(0), u"Gr"_s + QChar(0xDCFC) + u"_neu.txt"_s);
    QCOMPARE(model->index(0, FileListModel::NewNameColumn).data().toString(),
             u"Gr\uFFFD_neu.txt"_s);
    m_app->click(Control::ExportButton);
    QCOMPARE(contentsOf(m_app->exportPath()), QByteArray("Gr\xfc_neu.txt\r\n"));

    m_app->click(Control::RenameButton);
    if (report.isEmpty())
        QVERIFY(m_app->prompt().asked.isEmpty());
    else
        QCOMPARE(reportedLines(), report);
    QCOMPARE(rawNames(m_dir->path()), after);
    // Each file has its own name as contents: the entry took its new name
    // only where nothing stood in the way.
    for (const QByteArray &name : after) {
        const bool moved = name == "Gr\xfc_neu.txt" && report.isEmpty();
        QCOMPARE(rawContents(directory + '/' + name), moved ? latin1 : name);
    }
}

// No file name holds a NUL, but a drop can carry one; cut short there, the
// path would name another entry, and cleaned of "..", yet another. Such a
// path names nothing and is not listed, and no file is renamed.
void TestHostileInput::nulInDroppedPath_data()
{
    QTest::addColumn<QByteArray>("encodedName");
    QTest::newRow("in the name") << QByteArray("Bild%00.jpg");
    QTest::newRow("before a parent folder") << QByteArray("q%00/../Bild");
}

void TestHostileInput::nulInDroppedPath()
{
    QFETCH(QByteArray, encodedName);
    makeFile(u"Bild"_s, "Bild");
    QVERIFY(dropUriList(list(), fileUri(QFile::encodeName(m_dir->path()), encodedName)));
    QCOMPARE(m_app->model()->size(), 0);
    typeMaskAndRename(u"neu_*"_s);
    QVERIFY(m_app->prompt().asked.isEmpty());
    QCOMPARE(rawNames(m_dir->path()), QList<QByteArray>{"Bild"});
    QCOMPARE(contentsOf(m_dir->filePath(u"Bild"_s)), QByteArray("Bild"));
}

// A ".." after a link leads where the kernel takes it: into the folder that
// holds the link's target, not back beside the link. The file renamed is the
// one the dropped path names; another of the same name beside the link stays
// as it was. A link that leads nowhere names nothing.
void TestHostileInput::parentFolderAfterALink_data()
{
    QTest::addColumn<QStringList>("tree"); // as FileTree makes it
    QTest::addColumn<QByteArray>("dropped");
    QTest::addColumn<QStringList>("after"); // once "neu_*" has run

    const QStringList folders{u"Ordner/"_s, u"Ordner/tief/"_s, u"Ordner/tief/unten/"_s};
    const QStringList files{u"Ordner/f"_s, u"f"_s};
    const QStringList renamed = folders + QStringList{u"Ordner/neu_f=Ordner/f"_s, u"f=f"_s};
    const QStringList link{u"lnk->Ordner/tief"_s};
    QTest::newRow("link to a folder")
        << folders + files + link << QByteArray("lnk/../f") << renamed + link;
    const QStringList chain{u"mitte->Ordner/tief"_s, u"lnk->mitte"_s};
    QTest::newRow("link to a link")
        << folders + files + chain << QByteArray("lnk/../f") << renamed + chain;
    QTest::newRow("a folder in the link, then two parents")
        << folders + files + link << QByteArray("lnk/unten/../../f") << renamed + link;
    QTest::newRow("two parents after the link")
        << folders + files + link << QByteArray("lnk/../../f")
        << folders + link + QStringList{u"Ordner/f=Ordner/f"_s, u"neu_f=f"_s};
    QTest::newRow("link to a file")
        << QStringList{u"Ordner/"_s, u"Ordner/g"_s, u"f"_s, u"lnk->Ordner/g"_s}
        << QByteArray("lnk/../f")
        << QStringList{u"Ordner/"_s, u"Ordner/g=Ordner/g"_s, u"f=f"_s, u"lnk->Ordner/g"_s};
    QTest::newRow("dangling link") << QStringList{u"f"_s, u"lnk->fehlt"_s} << QByteArray("lnk/../f")
                                   << QStringList{u"f=f"_s, u"lnk->fehlt"_s};
    QTest::newRow("link to itself") << QStringList{u"f"_s, u"lnk->lnk"_s} << QByteArray("lnk/../f")
                                    << QStringList{u"f=f"_s, u"lnk->lnk"_s};
}

void TestHostileInput::parentFolderAfterALink()
{
    QFETCH(QStringList, tree);
    QFETCH(QByteArray, dropped);
    QFETCH(QStringList, after);
    QVERIFY(FileTree::make(m_dir->path(), tree));
    QVERIFY(dropUriList(list(), fileUri(QFile::encodeName(m_dir->path()), dropped)));
    typeMaskAndRename(u"neu_*"_s);
    QVERIFY(m_app->prompt().asked.isEmpty());
    after.sort();
    QCOMPARE(FileTree::list(m_dir->path()), after);
}

// An entry deleted after the drop fails its row; the others are renamed.
void TestHostileInput::vanishedBeforeRename()
{
    makeFile(u"a.txt"_s, "a");
    makeFile(u"b.txt"_s, "b");
    QVERIFY(m_app->dropIn(m_dir->path(), {u"a.txt"_s, u"b.txt"_s}));
    QVERIFY(QFile::remove(m_dir->filePath(u"a.txt"_s)));
    typeMaskAndRename(u"neu_*"_s);
    QCOMPARE(reportedLines(), (QStringList{u"1 von 2 Einträgen konnte nicht umbenannt werden:"_s,
                                           failureLine(u"a.txt"_s, u"neu_a.txt"_s, ENOENT)}));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"neu_b.txt"_s});
    QCOMPARE(contentsOf(m_dir->filePath(u"neu_b.txt"_s)), QByteArray("b"));
}

// Permission bits do not stop root, so the directory is made read-only by a
// mount; its entries fail with the system's reason and stay as they were.
void TestHostileInput::readOnlyDirectory()
{
    const QString fixed = m_dir->filePath(u"fest"_s);
    QVERIFY(QDir().mkpath(fixed));
    makeFile(u"fest/a.txt"_s, "a");
    makeFile(u"b.txt"_s, "b");
    const auto mount = PrivateMount::readOnly(fixed);
    if (!mount)
        QSKIP("no read-only mount can be made here");
    QVERIFY(m_app->dropIn(m_dir->path(), {u"fest/a.txt"_s, u"b.txt"_s}));
    typeMaskAndRename(u"neu_*"_s);
    QCOMPARE(reportedLines(), (QStringList{u"1 von 2 Einträgen konnte nicht umbenannt werden:"_s,
                                           failureLine(u"a.txt"_s, u"neu_a.txt"_s, EROFS)}));
    QCOMPARE(QDir(fixed).entryList(QDir::Files), QStringList{u"a.txt"_s});
    QCOMPARE(contentsOf(m_dir->filePath(u"fest/a.txt"_s)), QByteArray("a"));
    QCOMPARE(contentsOf(m_dir->filePath(u"neu_b.txt"_s)), QByteArray("b"));
}

void TestHostileInput::reasonsInGerman_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("reason");
    QTest::newRow("exists") << u"neu_*"_s << u"Ein Eintrag mit diesem Namen ist schon vorhanden."_s;
    QTest::newRow("permission") << u"neu_*"_s << u"Dafür fehlt die Berechtigung."_s;
    QTest::newRow("read-only") << u"neu_*"_s << u"Das Dateisystem ist schreibgeschützt."_s;
    QTest::newRow("other device") << u"anders/*"_s
                                  << u"Das Ziel liegt auf einem anderen Dateisystem."_s;
    QTest::newRow("gone") << u"neu_*"_s << u"Den Eintrag gibt es nicht mehr."_s;
}

// The failure box speaks German whatever the C library would say: here
// under the C locale, where its words are English. Each row's failure is a
// real one, on real files in a folder of its own.
void TestHostileInput::reasonsInGerman()
{
    QFETCH(QString, mask);
    QFETCH(QString, reason);
    const QByteArray row = QTest::currentDataTag();
    const char *locale = std::setlocale(LC_ALL, "C.UTF-8");
    const auto restore = qScopeGuard([] { std::setlocale(LC_ALL, ""); });
    QVERIFY(locale);
    const QString folder = m_dir->filePath(u"ordner"_s);
    QVERIFY(QDir().mkpath(folder));
    makeFile(u"ordner/a.txt"_s, "a");
    std::unique_ptr<PrivateMount> mount;
    if (row == "exists")
        makeFile(u"ordner/neu_a.txt"_s, "b");
    if (row == "other device") {
        QVERIFY(QDir().mkpath(folder + u"/anders"_s));
        mount = PrivateMount::tmpfs(folder + u"/anders"_s, 64);
        if (!mount)
            QSKIP("no file system can be mounted here");
    }
    QVERIFY(m_app->dropIn(folder, {u"a.txt"_s}));
    if (row == "gone")
        QVERIFY(QFile::remove(folder + u"/a.txt"_s));
    if (row == "read-only") {
        mount = PrivateMount::readOnly(folder);
        if (!mount)
            QSKIP("no read-only mount can be made here");
    }
    QTest::keyClicks(m_app->maskEdit(), mask);
    QVERIFY(m_app->waitForMarks());
    // The preview foretells each in the same words as the failure box; the
    // permission is taken only after the marks came, so the rename alone
    // meets that one.
    const QString foretold =
        m_app->model()->index(0, FileListModel::NewNameColumn).data(Qt::ToolTipRole).toString();
    QCOMPARE(foretold, row == "permission" ? QString() : reason);
    if (row == "permission") {
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const auto writable =
            qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });
        const PermissionBitsHold bitsHold;
        if (!bitsHold.holds())
            QSKIP("root's capabilities cannot be lowered here");
        m_app->click(Control::RenameButton);
    } else {
        m_app->click(Control::RenameButton);
    }
    const QString newName = QString(mask).replace(u'*', u"a"_s) + u".txt"_s;
    QCOMPARE(reportedLines(), (QStringList{u"1 von 1 Eintrag konnte nicht umbenannt werden:"_s,
                                           u"a.txt → "_s + newName + u": "_s + reason}));
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"

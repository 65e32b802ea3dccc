#include "app/filelistmodel.h"
#include "app/form1.h"
#include "intake/dropintake.h"
#include "intake/extensionproposal.h"
#include "testsupport.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestIntake : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sortedWithNamesBeside();
    void extensionProposal_data();
    void extensionProposal();
    void proposal_data();
    void proposal();
    void emptiedBoxTakesTheNextExtension_data();
    void emptiedBoxTakesTheNextExtension();
    void boxesTakeNoDrops_data();
    void boxesTakeNoDrops();
    void directoriesAndRoot();
    void nothingButLocalFiles_data();
    void nothingButLocalFiles();
    void urlForms_data();
    void urlForms();
    void noPreviewRunOnDrop();

private:
    QStringList column(int column) const;
    QListView *list(const char *name) const
    {
        return m_form->findChild<QListView *>(QLatin1StringView(name));
    }
    QLineEdit *box(const char *name) const
    {
        return m_form->findChild<QLineEdit *>(QLatin1StringView(name));
    }

    Form1 *m_form = nullptr;
};

void TestIntake::init()
{
    m_form = new Form1;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestIntake::cleanup()
{
    delete m_form;
}

QStringList TestIntake::column(int column) const
{
    QStringList texts;
    const FileListModel *model = m_form->fileList();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

void TestIntake::sortedWithNamesBeside()
{
    QTemporaryDir dir;
    const QString b = dir.filePath(u"b.txt"_s), a = dir.filePath(u"a.txt"_s);
    const QString ten = dir.filePath(u"IMG_10.txt"_s), two = dir.filePath(u"IMG_2.txt"_s);
    QVERIFY(TestSupport::dropPaths(list("List_Name"), {b}));
    QVERIFY(TestSupport::dropPaths(list("List_Name"), {ten, a, two}));
    QCOMPARE(column(FileListModel::PathColumn), (QStringList{a, b, two, ten}));
    QCOMPARE(column(FileListModel::NewNameColumn),
             (QStringList{u"a.txt"_s, u"b.txt"_s, u"IMG_2.txt"_s, u"IMG_10.txt"_s}));
    QVERIFY(QFile::exists(dir.path())); // only listed, nothing touched
}

// The box as it starts (its text, and whether it is open: empty and proposing
// nothing yet), the extensions of the entries in order, the box afterwards.
void TestIntake::extensionProposal_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QString>("proposed");

    const QString none;
    QTest::newRow("open takes the first") << none << true << QStringList{u"jpg"_s} << u"jpg"_s;
    QTest::newRow("all agree") << none << true << QStringList{u"jpg"_s, u"jpg"_s} << u"jpg"_s;
    QTest::newRow("one differs") << none << true << QStringList{u"jpg"_s, u"png"_s, u"jpg"_s}
                                 << u"*"_s;
    QTest::newRow("case differs") << none << true << QStringList{u"jpg"_s, u"JPG"_s} << u"*"_s;
    QTest::newRow("open, no extension") << none << true << QStringList{none} << none;
    QTest::newRow("no extension twice") << none << true << QStringList{none, none} << none;
    QTest::newRow("no extension, then one")
        << none << true << QStringList{none, u"jpg"_s} << u"*"_s;
    QTest::newRow("one, then no extension")
        << none << true << QStringList{u"jpg"_s, none} << u"*"_s;
    QTest::newRow("empty for entries, then one")
        << none << false << QStringList{u"jpg"_s} << u"*"_s;
    QTest::newRow("empty for entries, then none") << none << false << QStringList{none} << none;
    QTest::newRow("typed, same") << u"jpg"_s << false << QStringList{u"jpg"_s} << u"jpg"_s;
    QTest::newRow("typed, other") << u"png"_s << false << QStringList{u"jpg"_s} << u"*"_s;
    QTest::newRow("typed, no extension") << u"png"_s << false << QStringList{none} << u"*"_s;
    QTest::newRow("star stays") << u"*"_s << false << QStringList{u"jpg"_s, none} << u"*"_s;
}

void TestIntake::extensionProposal()
{
    QFETCH(QString, box);
    QFETCH(bool, open);
    QFETCH(QStringList, extensions);
    QFETCH(QString, proposed);
    ExtensionProposal proposal{box, open};
    for (const QString &extension : extensions)
        proposal = proposedExtension(proposal, extension);
    QCOMPARE(proposal.text, proposed);
    QVERIFY(!proposal.open);
}

void TestIntake::proposal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QStringList>>("drops");
    QTest::addColumn<QString>("proposed");

    using Drops = QList<QStringList>;
    QTest::newRow("one file") << QString() << Drops{{u"/f/urlaub.jpg"_s}} << u"jpg"_s;
    QTest::newRow("all txt over drops")
        << QString() << Drops{{u"/f/a.txt"_s, u"/f/b.txt"_s}, {u"/g/c.txt"_s}} << u"txt"_s;
    QTest::newRow("mixed") << QString() << Drops{{u"/f/a.txt"_s}, {u"/f/b.png"_s, u"/f/c.txt"_s}}
                           << u"*"_s;
    QTest::newRow("case differs") << QString() << Drops{{u"/f/a.jpg"_s, u"/f/b.JPG"_s}} << u"*"_s;
    QTest::newRow("typed other") << u"png"_s << Drops{{u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("typed same") << u"jpg"_s << Drops{{u"/f/a.jpg"_s}} << u"jpg"_s;
    QTest::newRow("star stays") << u"*"_s << Drops{{u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("no extension") << QString() << Drops{{u"/f/README"_s}} << QString();
    QTest::newRow("dot only in directory")
        << QString() << Drops{{u"/f/Archiv.alt/README"_s}} << QString();
    QTest::newRow("double extension") << QString() << Drops{{u"/f/a.tar.gz"_s}} << u"gz"_s;
    QTest::newRow("no extension, then jpg")
        << QString() << Drops{{u"/f/README"_s}, {u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("jpg, then no extension")
        << QString() << Drops{{u"/f/a.jpg"_s}, {u"/f/README"_s}} << u"*"_s;
    QTest::newRow("no extension and jpg in one drop")
        << QString() << Drops{{u"/f/README"_s, u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("no extension twice, then jpg")
        << QString() << Drops{{u"/f/README"_s}, {u"/f/LIESMICH"_s}, {u"/f/a.jpg"_s}} << u"*"_s;
    QTest::newRow("typed, then no extension") << u"jpg"_s << Drops{{u"/f/README"_s}} << u"*"_s;
}

void TestIntake::proposal()
{
    QFETCH(QString, typed);
    QFETCH(QList<QStringList>, drops);
    QFETCH(QString, proposed);
    box("Text_Type")->setText(typed);
    for (const QStringList &paths : drops)
        QVERIFY(TestSupport::dropPaths(list("List_Name"), paths));
    QCOMPARE(box("Text_Type")->text(), proposed);
}

// A box the user empties, or "Felder löschen" empties, proposes nothing any
// more: the next entry's extension is taken as it is.
void TestIntake::emptiedBoxTakesTheNextExtension_data()
{
    QTest::addColumn<bool>("byReset");
    QTest::newRow("emptied by the user") << false;
    QTest::newRow("Felder löschen") << true;
}

void TestIntake::emptiedBoxTakesTheNextExtension()
{
    QFETCH(bool, byReset);
    QLineEdit *extension = box("Text_Type");
    QVERIFY(TestSupport::dropPaths(list("List_Name"), {u"/f/README"_s}));
    QCOMPARE(extension->text(), QString());
    if (byReset) {
        QTest::mouseClick(m_form->findChild<QWidget *>(u"Cmd_Reset"_s), Qt::LeftButton);
    } else {
        QTest::keyClick(extension, Qt::Key_X);
        QTest::keyClick(extension, Qt::Key_Backspace);
    }
    QVERIFY(TestSupport::dropPaths(list("List_Name"), {u"/f/a.jpg"_s}));
    QCOMPARE(extension->text(), u"jpg"_s);
}

// Files reach the program through the file list only: a file dragged over a
// text box is refused there, and the box stays as it was.
void TestIntake::boxesTakeNoDrops_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("mask box") << u"Text_preview"_s;
    QTest::newRow("extension box") << u"Text_Type"_s;
}

void TestIntake::boxesTakeNoDrops()
{
    QFETCH(QString, name);
    QLineEdit *target = m_form->findChild<QLineEdit *>(name);
    target->setText(u"*"_s);
    // A file manager offers the files' addresses as plain text too.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(u"/f/a.jpg"_s)});
    files.setText(u"file:///f/a.jpg"_s);
    QVERIFY(!TestSupport::drop(target, files));
    QCOMPARE(target->text(), u"*"_s);
    QCOMPARE(m_form->fileList()->rowCount(), 0);
}

void TestIntake::directoriesAndRoot()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"Fotos.alt"_s));
    const QString directory = dir.filePath(u"Fotos.alt"_s);
    QMimeData data;
    // File managers may hand a directory over with a trailing slash.
    data.setUrls({QUrl::fromLocalFile(directory + u'/'), QUrl::fromLocalFile(u"/"_s)});
    QVERIFY(TestSupport::drop(list("List_Name"), data));
    QCOMPARE(column(FileListModel::PathColumn), (QStringList{u"/"_s, directory}));
    QCOMPARE(column(FileListModel::NewNameColumn), (QStringList{QString(), u"Fotos.alt"_s}));
}

void TestIntake::nothingButLocalFiles_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain text") << QList<QUrl>{} << u"/f/a.txt"_s;
    QTest::newRow("web address") << QList<QUrl>{QUrl(u"https://example.org/a.txt"_s)} << QString();
    QTest::newRow("empty list") << QList<QUrl>{} << QString();
}

void TestIntake::nothingButLocalFiles()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    box("Text_Type")->setText(u"txt"_s);
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    TestSupport::drop(list("List_Name"), data);
    QCOMPARE(m_form->fileList()->rowCount(), 0);
    QCOMPARE(box("Text_Type")->text(), u"txt"_s);
}

void TestIntake::urlForms_data()
{
    QTest::addColumn<QByteArray>("uris"); // "DIR" stands for the temporary directory
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("absolute") << QByteArray("file://DIR/a.txt") << QStringList{u"DIR/a.txt"_s};
    QTest::newRow("absolute without authority")
        << QByteArray("file:DIR/a.txt") << QStringList{u"DIR/a.txt"_s};
    QTest::newRow("localhost") << QByteArray("file://localhost/DIR/a.txt")
                               << QStringList{u"DIR/a.txt"_s};
    QTest::newRow("relative name") << QByteArray("file:a.txt") << QStringList{};
    QTest::newRow("relative path") << QByteArray("file:relative/path") << QStringList{};
    QTest::newRow("other host") << QByteArray("file://otherhost/DIR/a.txt") << QStringList{};
    QTest::newRow("web address") << QByteArray("http://host/DIR/a.txt") << QStringList{};
    QTest::newRow("directory with trailing slash")
        << QByteArray("file://DIR/Fotos.alt/") << QStringList{u"DIR/Fotos.alt"_s};
    QTest::newRow("percent-encoded blank and percent sign")
        << QByteArray("file://DIR/a%20b%25.txt") << QStringList{u"DIR/a b%.txt"_s};
    QTest::newRow("mixed in one drop")
        << QByteArray("file:a.txt\r\nfile://DIR/b.txt\r\nfile://otherhost/x\r\n"
                      "file://localhost/DIR/a.txt\r\nhttp://host/x")
        << QStringList{u"DIR/a.txt"_s, u"DIR/b.txt"_s};
}

// Only a file on this machine with an absolute path is a file to list: a
// relative one would be taken in whatever folder the program runs, one on
// another host would name a local file of the same path.
void TestIntake::urlForms()
{
    QFETCH(QByteArray, uris);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"Fotos.alt"_s));
    QMimeData data;
    data.setData(u"text/uri-list"_s, uris.replace("DIR", dir.path().toUtf8()));
    TestSupport::drop(list("List_Name"), data);
    QCOMPARE(column(FileListModel::PathColumn), listed.replaceInStrings(u"DIR"_s, dir.path()));
}

void TestIntake::noPreviewRunOnDrop()
{
    box("Text_preview")->setText(u"x_*"_s);
    QVERIFY(TestSupport::dropPaths(list("List_Name"), {u"/f/a.txt"_s}));
    QCOMPARE(column(FileListModel::NewNameColumn), QStringList{u"a.txt"_s});
    QCOMPARE(box("Text_preview")->text(), u"x_*"_s);
}

QTEST_MAIN(TestIntake)
#include "tst_intake.moc"

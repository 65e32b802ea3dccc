#include "app/filelistmodel.h"
#include "app/form1.h"
#include "filetree.h"
#include "rename/renameentry.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;

// "Umbenennen" through the real window: rows from a drop, the click, the
// message about failed rows and the state the window is left in.
class TestRenameCommand : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void renames_data();
    void renames();
    void reportsFailedRows();
    void emptyListStillEmptiesMask();

private:
    QLineEdit *box(const QString &name) const { return m_form->findChild<QLineEdit *>(name); }
    void clickUmbenennen();
    void verifyEmptied();

    Form1 *m_form = nullptr;
    TestSupport::RecordingMessageBox m_messages;
    std::optional<QTemporaryDir> m_dir;
    QStringList m_paths; // a.txt, b.txt and c.txt in m_dir
};

void TestRenameCommand::init()
{
    m_dir.emplace();
    const QStringList names = {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s};
    QVERIFY(FileTree::make(m_dir->path(), names));
    m_paths.clear();
    for (const QString &name : names)
        m_paths.append(m_dir->filePath(name));
    m_form = new Form1;
    m_form->setMessageBox(&m_messages);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_messages.asked.clear();
    box(u"Text_preview"_s)->setText(u"??*"_s);
    box(u"Text_Type"_s)->setText(u"txt"_s);
}

void TestRenameCommand::cleanup()
{
    delete m_form;
    m_dir.reset();
}

void TestRenameCommand::clickUmbenennen()
{
    QTest::mouseClick(m_form->findChild<QPushButton *>(u"Cmd_Umbenennen"_s), Qt::LeftButton);
}

// Whatever happened: both lists and the mask box are empty, the extension
// box keeps its text.
void TestRenameCommand::verifyEmptied()
{
    QCOMPARE(m_form->fileList()->rowCount(), 0);
    QCOMPARE(box(u"Text_preview"_s)->text(), QString());
    QCOMPARE(box(u"Text_Type"_s)->text(), u"txt"_s);
}

void TestRenameCommand::renames_data()
{
    QTest::addColumn<QStringList>("newNames"); // none: the plain names the drop put there
    QTest::addColumn<QStringList>("after");

    QTest::newRow("as dropped") << QStringList()
                                << QStringList{u"a.txt=a.txt"_s, u"b.txt=b.txt"_s,
                                               u"c.txt=c.txt"_s};
    QTest::newRow("new names") << QStringList{u"Bild1.txt"_s, u"Bild2.txt"_s, u"Bild3.txt"_s}
                               << QStringList{u"Bild1.txt=a.txt"_s, u"Bild2.txt=b.txt"_s,
                                              u"Bild3.txt=c.txt"_s};
}

void TestRenameCommand::renames()
{
    QFETCH(QStringList, newNames);
    QFETCH(QStringList, after);

    if (newNames.isEmpty())
        QVERIFY(TestSupport::dropPaths(m_form->findChild<QListView *>(u"List_Name"_s), m_paths));
    else
        m_form->fileList()->addRows(m_paths, newNames); // as a preview would show them
    clickUmbenennen();
    QCOMPARE(FileTree::list(m_dir->path()), after);
    QVERIFY(m_messages.asked.isEmpty());
    verifyEmptied();
}

// A chain in list order: a.txt cannot take b.txt's name while b.txt is still
// there; the box names the row and the system's reason.
void TestRenameCommand::reportsFailedRows()
{
    m_form->fileList()->addRows(m_paths, {u"b.txt"_s, u"d.txt"_s, QString()});
    clickUmbenennen();
    QCOMPARE(FileTree::list(m_dir->path()),
             (QStringList{u"a.txt=a.txt"_s, u"c.txt=c.txt"_s, u"d.txt=b.txt"_s}));
    QCOMPARE(m_messages.asked.size(), 1);
    const auto &asked = m_messages.asked.first();
    QCOMPARE(asked.prompt, u"1 von 3 Einträgen konnte nicht umbenannt werden:"_s + QChar(13) +
                               u"a.txt → b.txt: "_s + renameErrorText(EEXIST));
    QCOMPARE(asked.style, 16);
    QCOMPARE(asked.title, u"Fehler"_s);
    verifyEmptied();
}

void TestRenameCommand::emptyListStillEmptiesMask()
{
    clickUmbenennen();
    QVERIFY(m_messages.asked.isEmpty());
    verifyEmptied();
}

QTEST_MAIN(TestRenameCommand)
#include "tst_renamecommand.moc"

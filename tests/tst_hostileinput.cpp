#include "app/filelistmodel.h"
#include "app/form1.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sched.h>
#include <sys/mount.h>

using namespace Qt::StringLiterals;

namespace {

const QChar CR(13);

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Mounts that only this process sees: the thread that mounts first enters a
// mount namespace of its own, so no mount outlives the test, not even after
// a crash. Where the process may not mount, nothing is mounted.
class PrivateMount {
public:
    // A tmpfs of the given size at the directory at.
    static std::unique_ptr<PrivateMount> tmpfs(const QString &at, int kibibytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + 'k';
        return make(at, [&](const char *target) {
            return ::mount("tmpfs", target, "tmpfs", MS_NOSUID | MS_NODEV, options.constData());
        });
    }
    // The directory at, read-only from here on.
    static std::unique_ptr<PrivateMount> readOnly(const QString &at)
    {
        return make(at, [](const char *target) {
            return ::mount(target, target, nullptr, MS_BIND, nullptr) == 0 &&
                           ::mount(nullptr, target, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                   nullptr) == 0
                       ? 0
                       : -1;
        });
    }
    ~PrivateMount() { ::umount2(m_target.constData(), MNT_DETACH); }

private:
    template <typename Mount>
    static std::unique_ptr<PrivateMount> make(const QString &at, Mount mount)
    {
        static const bool ownNamespace =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray target = QFile::encodeName(at);
        if (!ownNamespace || mount(target.constData()) != 0)
            return nullptr;
        return std::unique_ptr<PrivateMount>(new PrivateMount(target));
    }
    explicit PrivateMount(const QByteArray &target) : m_target(target) {}

    QByteArray m_target;
};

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

private:
    QString makeFile(const QString &name, const QByteArray &contents = "Inhalt");
    void drop(const QStringList &names);
    QStringList previewRows() const;
    QLineEdit *box(const QString &name) const { return m_form->findChild<QLineEdit *>(name); }
    QPushButton *button(const QString &name) const
    {
        return m_form->findChild<QPushButton *>(name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    Form1 *m_form = nullptr;
    TestSupport::RecordingMessageBox m_box;
};

void TestHostileInput::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_box = {};
    m_form = new Form1;
    m_form->setMessageBox(&m_box);
    m_form->setExportDirectory(QDir::toNativeSeparators(m_dir->path()));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestHostileInput::cleanup()
{
    delete m_form;
    m_form = nullptr;
    m_dir.reset();
}

QString TestHostileInput::makeFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir->filePath(name);
    if (!writeFile(path, contents))
        qWarning("cannot create %s", qPrintable(path));
    return path;
}

void TestHostileInput::drop(const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths.append(QDir::toNativeSeparators(m_dir->filePath(name)));
    QVERIFY(TestSupport::dropPaths(m_form->findChild<QListView *>(u"List_Name"_s), paths));
}

QStringList TestHostileInput::previewRows() const
{
    const FileListModel *model = m_form->fileList();
    QStringList rows;
    for (qsizetype row = 0; row < model->size(); ++row)
        rows.append(model->newName(row));
    return rows;
}

// A mask of 100,000 characters is taken whole, and each key still renames
// every row: "?" past the end of a name adds nothing.
void TestHostileInput::veryLongMask()
{
    drop({u"Hafen.jpg"_s, u"Strand.jpg"_s});
    const QString mask = u"*_/a#3/e_"_s + QString(99'991, u'?');
    QCOMPARE(mask.size(), 100'000);
    QGuiApplication::clipboard()->setText(mask);
    QTest::keyClick(box(u"Text_preview"_s), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box(u"Text_preview"_s)->text(), mask);
    QCOMPARE(previewRows(), (QStringList{u"Hafen_000_Hafen.jpg"_s, u"Strand_001_Strand.jpg"_s}));

    QTest::keyClicks(box(u"Text_preview"_s), u"!x"_s);
    QCOMPARE(box(u"Text_preview"_s)->text().size(), 100'002);
    QCOMPARE(previewRows(),
             (QStringList{u"Hafen_000_Hafenx.jpg"_s, u"Strand_001_Strandx.jpg"_s}));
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
    drop({u"a.jpg"_s, u"b.jpg"_s});
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(box(u"Text_preview"_s), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box(u"Text_preview"_s)->text(), mask);
    const QString first = mask.left(mask.indexOf(u'/'));
    QCOMPARE(previewRows(), (QStringList{first + u"00.jpg"_s, first + u"01.jpg"_s}));

    QTest::keyClick(box(u"Text_Type"_s), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!box(u"Text_Type"_s)->text().contains(u'\n'));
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
    m_form->setExportDirectory(QDir::toNativeSeparators(full));
    QStringList paths;
    for (const QString &name : names)
        paths.append(u"/ablage/"_s + name);
    QVERIFY(TestSupport::dropPaths(m_form->findChild<QListView *>(u"List_Name"_s), paths));

    QTest::mouseClick(button(u"Cmd_ListeExp"_s), Qt::LeftButton);
    QCOMPARE(m_box.asked.size(), 2); // replace it? Yes; then the failure
    QCOMPARE(m_box.asked[1].prompt, u"Fehler in <Export>"_s + CR + CR + u"Nummer :"_s +
                                        QString::number(ENOSPC) + u" - "_s +
                                        qt_error_string(ENOSPC) + CR + CR);
    QCOMPARE(m_box.asked[1].style, 16);
    QCOMPARE(contentsOf(exportPath), QByteArray("alte Liste\r\n"));
    QCOMPARE(QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"dateiliste.rtf"_s});
    QVERIFY(!button(u"Cmd_Datei"_s)->isEnabled());
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"

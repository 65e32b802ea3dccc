// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filepicker.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Every file below a folder, by its path from there.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(folder.size() + 1));
    return files;
}

} // namespace

// The desktop's dialog for choosing entries, as Qt shows it without a desktop
// of its own, answered the way a person would. The program keeps nothing
// between runs, and the dialog leaves nothing behind either.
class TestFilePicker : public QObject {
    Q_OBJECT

public:
    explicit TestFilePicker(const QString &configFolder) : m_config(configFolder) {}

private slots:
    void initTestCase();
    void leavesNoSettings_data();
    void leavesNoSettings();

private:
    QString m_config;
    QTemporaryDir m_files;
};

void TestFilePicker::initTestCase()
{
    QVERIFY(m_files.isValid());
    QFile file(m_files.filePath(u"Hafen.png"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestFilePicker::leavesNoSettings_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("choose"); // else cancelled
    QTest::addColumn<int>("chosen");

    const auto files = int(FilePicker::Entries::Files);
    const auto folder = int(FilePicker::Entries::Folder);
    QTest::newRow("a file chosen") << files << true << 1;
    QTest::newRow("files, cancelled") << files << false << 0;
    QTest::newRow("a folder chosen") << folder << true << 1;
    QTest::newRow("a folder, cancelled") << folder << false << 0;
}

void TestFilePicker::leavesNoSettings()
{
    QFETCH(int, entries);
    QFETCH(bool, choose);
    QFETCH(int, chosen);

    // Answers the dialog once it shows.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        if (!choose) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(m_files.path());
        if (entries == int(FilePicker::Entries::Files))
            dialog->selectFile(u"Hafen.png"_s);
        static_cast<QDialog *>(dialog)->accept(); // what "Öffnen" does
    });
    answer.start(10);
    QWidget window;
    SystemFilePicker picker;
    const QList<QUrl> urls = picker.choose(&window, FilePicker::Entries(entries));
    QCOMPARE(urls.size(), chosen);
    QCOMPARE(filesBelow(m_config), QStringList());
}

// The user's folders are made up before Qt first looks for them.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString config = home.filePath(u".config"_s);
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QApplication app(argc, argv);
    TestFilePicker test(config);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filepicker.moc"

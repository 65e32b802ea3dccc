#include "mainwindowfixture.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>

using namespace Qt::StringLiterals;

// The two lists of the real window as a screen reader reads them: each one
// column, its own, row by row, with the reason beside every preview row that
// "Umbenennen" will fail.
class TestListAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachListReadsItsOwnColumn_data();
    void eachListReadsItsOwnColumn();
    void selectionAndFocusAreTold();
    void rowsFollowTheList();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    void typeMask(const QString &mask);
    QAccessibleInterface *list(Control control) const;
    static QAccessibleInterface *cell(QAccessibleInterface *list, int row);

    QTemporaryDir m_dir;
    std::unique_ptr<TestSupport::MainWindowFixture> m_app;
    QPlatformAccessibility *m_bridge = nullptr;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
};

// The files are only ever foretold, never renamed: one folder serves all.
void TestListAccessibility::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QString &name : {u"ab.txt"_s, u"bb.txt"_s, u"b.txt"_s, u"aa.txt"_s}) {
        QFile made(file(name));
        QVERIFY(made.open(QIODevice::NewOnly));
    }
    m_bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(m_bridge);
}

// As when a screen reader connects to the platform's accessibility bridge;
// what the window tells it goes nowhere here.
void TestListAccessibility::init()
{
    m_previousHandler = QAccessible::installUpdateHandler([](QAccessibleEvent *) {});
    m_bridge->setActive(true);
    m_app = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(m_app->show());
}

void TestListAccessibility::cleanup()
{
    m_app.reset();
    m_bridge->setActive(false);
    QAccessible::installUpdateHandler(m_previousHandler);
}

// Until the key's check has marked the rows.
void TestListAccessibility::typeMask(const QString &mask)
{
    m_app->maskEdit()->clear();
    QTest::keyClicks(m_app->maskEdit(), mask);
    QVERIFY(m_app->waitForMarks());
}

QAccessibleInterface *TestListAccessibility::list(Control control) const
{
    return QAccessible::queryAccessibleInterface(m_app->control(control));
}

QAccessibleInterface *TestListAccessibility::cell(QAccessibleInterface *list, int row)
{
    return list->tableInterface()->cellAt(row, 0);
}

void TestListAccessibility::eachListReadsItsOwnColumn_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("file list") << Control::FileList << u"Dateiliste"_s
                               << TestSupport::nativePaths({file(u"ab.txt"_s), file(u"bb.txt"_s)})
                               << QStringList{QString(), QString()};
    QTest::newRow("preview") << Control::PreviewList << u"Vorschau"_s
                             << QStringList{u"a.txt"_s, u"b.txt"_s}
                             << QStringList{QString(),
                                            u"Ein Eintrag mit diesem Namen ist schon vorhanden."_s};
}

// ab.txt becomes a.txt; bb.txt would become b.txt, which is taken.
void TestListAccessibility::eachListReadsItsOwnColumn()
{
    QFETCH(Control, control);
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, descriptions);
    QVERIFY(m_app->dropIn(m_dir.path(), {u"ab.txt"_s, u"bb.txt"_s}));
    typeMask(u"?"_s);

    QAccessibleInterface *view = list(control);
    QVERIFY(view && view->tableInterface());
    QCOMPARE(view->text(QAccessible::Name), name);
    QCOMPARE(view->tableInterface()->columnCount(), 1);
    QCOMPARE(view->tableInterface()->rowCount(), texts.size());
    QCOMPARE(view->childCount(), texts.size());
    const auto *listView = m_app->control<QListView>(control);
    for (int row = 0; row < texts.size(); ++row) {
        QAccessibleInterface *item = cell(view, row);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), texts[row]);
        QCOMPARE(item->text(QAccessible::Description), descriptions[row]);
        // The reason a screen reader hears is the one the tooltip shows.
        const QModelIndex index = listView->model()->index(row, listView->modelColumn());
        QCOMPARE(item->text(QAccessible::Description), index.data(Qt::ToolTipRole).toString());
        QCOMPARE(item->tableCellInterface()->rowIndex(), row);
        QCOMPARE(item->tableCellInterface()->columnIndex(), 0);
        QCOMPARE(item->parent(), view);
        QCOMPARE(view->child(row), item);
        QCOMPARE(view->indexOfChild(item), row);
        QCOMPARE(view->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }
}

// A row selected in the file list is selected in both lists, the preview
// following; the focus is the file list's alone.
void TestListAccessibility::selectionAndFocusAreTold()
{
    QVERIFY(m_app->dropIn(m_dir.path(), {u"ab.txt"_s, u"bb.txt"_s}));
    QListView *fileList = m_app->fileList();
    fileList->setFocus();
    fileList->setCurrentIndex(fileList->model()->index(1, 0));
    QVERIFY(fileList->hasFocus());

    for (const Control control : {Control::FileList, Control::PreviewList}) {
        QAccessibleInterface *view = list(control);
        QAccessibleTableInterface *table = view->tableInterface();
        QVERIFY(!cell(view, 0)->state().selected);
        QVERIFY(cell(view, 1)->state().selected);
        QVERIFY(cell(view, 1)->tableCellInterface()->isSelected());
        QVERIFY(table->isRowSelected(1));
        QCOMPARE(table->selectedRows(), QList<int>{1});
        QCOMPARE(table->selectedCells(), QList<QAccessibleInterface *>{cell(view, 1)});
        const bool focused = control == Control::FileList;
        QCOMPARE(bool(cell(view, 1)->state().focused), focused);
        QCOMPARE(view->focusChild(), focused ? cell(view, 1) : nullptr);
    }
    // A screen reader selects a row as a click would.
    QVERIFY(list(Control::FileList)->tableInterface()->selectRow(0));
    QCOMPARE(fileList->selectionModel()->selectedIndexes(),
             QModelIndexList{fileList->model()->index(0, 0)});
    QVERIFY(cell(list(Control::PreviewList), 0)->state().selected);
}

// Rows sorted in ahead of the others, and "Felder löschen": a screen reader
// reads the rows as they are now, never the cells of rows gone.
void TestListAccessibility::rowsFollowTheList()
{
    QVERIFY(m_app->dropIn(m_dir.path(), {u"ab.txt"_s, u"bb.txt"_s}));
    QAccessibleInterface *preview = list(Control::PreviewList);
    QVERIFY(m_app->dropIn(m_dir.path(), {u"aa.txt"_s}));
    QCOMPARE(preview->tableInterface()->rowCount(), 3);
    const QStringList names = {u"aa.txt"_s, u"ab.txt"_s, u"bb.txt"_s};
    for (int row = 0; row < names.size(); ++row)
        QCOMPARE(cell(preview, row)->text(QAccessible::Name), names[row]);

    const QAccessible::Id last = QAccessible::uniqueId(cell(preview, 2));
    m_app->click(Control::ClearButton);
    QCOMPARE(preview->tableInterface()->rowCount(), 0);
    QCOMPARE(preview->childCount(), 0);
    QCOMPARE(QAccessible::accessibleInterface(last), nullptr);
}

QTEST_MAIN(TestListAccessibility)
#include "tst_listaccessibility.moc"

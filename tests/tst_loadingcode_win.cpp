// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/dllsearch_win.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <qt_windows.h>

using namespace Qt::StringLiterals;

namespace {

// Loads the DLL by its name alone, as Qt and the system load the DLLs their
// plugins ask for, and answers whether it was found.
bool loadsByName(const wchar_t *name)
{
    const HMODULE module = ::LoadLibraryW(name);
    if (!module)
        return false;
    ::FreeLibrary(module);
    return true;
}

} // namespace

// A DLL left in the working folder under a name the program asks for never
// runs inside it: what main() does first keeps the search out of that folder.
// Without it Windows looks there after the system's folders, so the DLL
// stands for one that the system does not have; the program's own start does
// the same call (startup/main_win.cpp), where nothing shows which DLL it would
// have loaded, so this process plays it.
class TestLoadingCodeWin : public QObject {
    Q_OBJECT

private slots:
    void plantedDllIsNotLoaded();
};

// Planted under two names: a DLL once loaded is found again by its name,
// wherever the search would look.
void TestLoadingCodeWin::plantedDllIsNotLoaded()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString planted = TestSupport::builtProgram(PLANTED_DLL);
    for (const QString &name : {u"taufwerk-planted-1.dll"_s, u"taufwerk-planted-2.dll"_s})
        QVERIFY(QFile::copy(planted, folder.filePath(name)));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));

    // The fault: Windows' own search looks in the working folder.
    const bool loadedBefore = loadsByName(L"taufwerk-planted-1.dll");
    keepDllSearchToTrustedFolders();
    const bool loadedAfter = loadsByName(L"taufwerk-planted-2.dll");
    QVERIFY(QDir::setCurrent(before));
    QVERIFY2(loadedBefore, "Windows' own search did not look in the working folder");
    QVERIFY2(!loadedAfter, "the DLL in the working folder was loaded");
}

QTEST_MAIN(TestLoadingCodeWin)
#include "tst_loadingcode_win.moc"

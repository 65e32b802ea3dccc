// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/failure.h"

#include <QTest>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#endif

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Reason)
Q_DECLARE_METATYPE(SystemError)
Q_DECLARE_METATYPE(std::optional<Reason>)

// What a failure tells: a system's number read as its own source means it,
// in the reason table's German words.
class TestFailure : public QObject {
    Q_OBJECT

private slots:
    void nativeNumbersInGerman_data();
    void nativeNumbersInGerman();
    void oneNumberFromEachSource_data();
    void oneNumberFromEachSource();
    void unknownNumberInSystemWords();
    void placeAndNote();
};

// The numbers a rename, the check before it and the export meet on local
// disks, removable drives and network shares: each has its sentence, and
// the system's own text (English under Wine) never reaches the user.
void TestFailure::nativeNumbersInGerman_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<Reason>("reason");
    const auto row = [](const char *name, auto number, Reason reason) {
        QTest::newRow(name) << int(number) << reason;
    };
#ifdef Q_OS_WIN
    row("invalid function", ERROR_INVALID_FUNCTION, Reason::NotSupported);
    row("file not found", ERROR_FILE_NOT_FOUND, Reason::Gone);
    row("path not found", ERROR_PATH_NOT_FOUND, Reason::Gone);
    row("too many open files", ERROR_TOO_MANY_OPEN_FILES, Reason::TooManyOpenFiles);
    row("access denied", ERROR_ACCESS_DENIED, Reason::Permission);
    row("not enough memory", ERROR_NOT_ENOUGH_MEMORY, Reason::NotEnoughMemory);
    row("out of memory", ERROR_OUTOFMEMORY, Reason::NotEnoughMemory);
    row("invalid drive", ERROR_INVALID_DRIVE, Reason::DeviceMissing);
    row("not same device", ERROR_NOT_SAME_DEVICE, Reason::OtherDevice);
    row("write protect", ERROR_WRITE_PROTECT, Reason::ReadOnly);
    row("not ready", ERROR_NOT_READY, Reason::NotReady);
    row("crc", ERROR_CRC, Reason::InputOutput);
    row("general failure", ERROR_GEN_FAILURE, Reason::InputOutput);
    row("sharing violation", ERROR_SHARING_VIOLATION, Reason::Busy);
    row("lock violation", ERROR_LOCK_VIOLATION, Reason::Busy);
    row("handle disk full", ERROR_HANDLE_DISK_FULL, Reason::NoSpace);
    row("not supported", ERROR_NOT_SUPPORTED, Reason::NotSupported);
    row("bad netpath", ERROR_BAD_NETPATH, Reason::NetworkPathUnreachable);
    row("network busy", ERROR_NETWORK_BUSY, Reason::NetworkBusy);
    row("device no longer there", ERROR_DEV_NOT_EXIST, Reason::DeviceMissing);
    row("unexpected network error", ERROR_UNEXP_NET_ERR, Reason::NetworkFault);
    row("network name deleted", ERROR_NETNAME_DELETED, Reason::NetworkFault);
    row("network access denied", ERROR_NETWORK_ACCESS_DENIED, Reason::Permission);
    row("bad network name", ERROR_BAD_NET_NAME, Reason::NetworkPathUnreachable);
    row("file exists", ERROR_FILE_EXISTS, Reason::Exists);
    row("invalid parameter", ERROR_INVALID_PARAMETER, Reason::NotSupported);
    row("disk full", ERROR_DISK_FULL, Reason::NoSpace);
    row("sem timeout", ERROR_SEM_TIMEOUT, Reason::NoAnswerInTime);
    row("invalid name", ERROR_INVALID_NAME, Reason::NameNotAllowed);
    row("directory not empty", ERROR_DIR_NOT_EMPTY, Reason::FolderNotEmpty);
    row("busy", ERROR_BUSY, Reason::Busy);
    row("already exists", ERROR_ALREADY_EXISTS, Reason::Exists);
    row("filename too long", ERROR_FILENAME_EXCED_RANGE, Reason::NameTooLong);
    row("directory name invalid", ERROR_DIRECTORY, Reason::NameNotAllowed);
    row("device not connected", ERROR_DEVICE_NOT_CONNECTED, Reason::DeviceMissing);
    row("network unreachable", ERROR_NETWORK_UNREACHABLE, Reason::NetworkPathUnreachable);
    row("privilege not held", ERROR_PRIVILEGE_NOT_HELD, Reason::Permission);
    row("link in the way", ERROR_CANT_RESOLVE_FILENAME, Reason::LinkInTheWay);
#else
    row("no such entry", ENOENT, Reason::Gone);
    row("stale network handle", ESTALE, Reason::Gone);
    row("permission", EACCES, Reason::Permission);
    row("read-only", EROFS, Reason::ReadOnly);
    row("busy", EBUSY, Reason::Busy);
    row("no space", ENOSPC, Reason::NoSpace);
    row("quota", EDQUOT, Reason::NoSpace);
    row("out of memory", ENOMEM, Reason::NotEnoughMemory);
    row("not supported", EOPNOTSUPP, Reason::NotSupported);
    row("too many open files", EMFILE, Reason::TooManyOpenFiles);
    row("no medium", ENOMEDIUM, Reason::NotReady);
    row("no such device", ENXIO, Reason::DeviceMissing);
    row("host down", EHOSTDOWN, Reason::NetworkPathUnreachable);
    row("communication error", ECOMM, Reason::NetworkFault);
    row("connection reset", ECONNRESET, Reason::NetworkFault);
    row("timed out", ETIMEDOUT, Reason::NoAnswerInTime);
#endif
}

void TestFailure::nativeNumbersInGerman()
{
    QFETCH(int, number);
    QFETCH(Reason, reason);
    const Failure failure = Failure::ofNative(number);
    QCOMPARE(failure.reason, reason);
    QCOMPARE(failure.text, reasonText(reason));
    QCOMPARE(failure.error, SystemError::native(number));
}

// The same number from another source means something else, or nothing the
// user hears of: 2 is "no such entry" to the system, "file not found" to the
// shell, "server not found" to a local socket. 70 is the errno ECOMM on
// Linux, and nothing the shell reports.
void TestFailure::oneNumberFromEachSource_data()
{
    QTest::addColumn<SystemError>("error");
    QTest::addColumn<std::optional<Reason>>("reason");
    QTest::newRow("2 of the system") << SystemError::native(2) << std::optional(Reason::Gone);
    QTest::newRow("2 of the shell")
        << SystemError::shell(2) << std::optional(Reason::ShellFileNotFound);
    QTest::newRow("2 of a local socket") << SystemError::localSocket(2) << std::optional<Reason>();
    QTest::newRow("31 of the shell")
        << SystemError::shell(31) << std::optional(Reason::NoApplication);
    QTest::newRow("70 of the shell") << SystemError::shell(70) << std::optional<Reason>();
    QTest::newRow("none") << SystemError() << std::optional<Reason>();
#ifndef Q_OS_WIN
    QTest::newRow("70 of the system")
        << SystemError::native(70) << std::optional(Reason::NetworkFault);
    // Not read as errno 5 (EIO): Windows' 5 is "access denied".
    QTest::newRow("5 of Windows, on Linux")
        << SystemError{SystemError::Source::Windows, 5} << std::optional<Reason>();
#endif
}

void TestFailure::oneNumberFromEachSource()
{
    QFETCH(SystemError, error);
    QFETCH(std::optional<Reason>, reason);
    const Failure failure = Failure::ofSystem(error);
    QCOMPARE(failure.reason, reason);
    QCOMPARE(failure.error, error);
    QCOMPARE(failure.text, reason ? reasonText(*reason) : QString());
}

// Only a number of the platform's own that the table lacks is told in the
// system's words; it keeps its number.
void TestFailure::unknownNumberInSystemWords()
{
    const int unknown = 12345;
    QVERIFY(!reasonForNativeError(unknown));
    const Failure failure = Failure::ofNative(unknown);
    QCOMPARE(failure.reason, std::nullopt);
    QCOMPARE(failure.text, qt_error_string(unknown));
    QCOMPARE(failure.error.number, unknown);
}

// Where it failed goes before the words, a note after them; the reason and
// the number stay.
void TestFailure::placeAndNote()
{
    Failure failure = Failure::because(Reason::Exists, SystemError::native(17));
    const Failure plain = failure;
    failure.at(u"/run/user/1000/taufwerk.lock"_s).adding(Reason::StrandedUnder, u"a.txt~1"_s);
    QCOMPARE(failure.text,
             u"/run/user/1000/taufwerk.lock: "_s + plain.text + u" (liegt jetzt unter a.txt~1)"_s);
    QCOMPARE(failure.reason, Reason::Exists);
    QCOMPARE(failure.error, plain.error);
}

QTEST_GUILESS_MAIN(TestFailure)
#include "tst_failure.moc"

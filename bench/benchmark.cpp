#include "benchmark.h"

#include "baselines.h"
#include "pathsets.h"
#include "system.h"
#include "testsupport.h"

#include "app/filelistmodel.h"
#include "rename/previewrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 Seed = 2026;
const QStringList KeystrokeMasks = {u"Bild_/a#5/e"_s, u"?\?!*_/a+100/e"_s};
// IMG_12345.jpg becomes Bild_12345.jpg: the same names perl's rename gives
// with s/^IMG_/Bild_/ and mmv with "IMG_*" "Bild_#1".
const QString MaskForRenaming = u"Bild_!!!!*"_s;
const QString RenamedPrefix = u"Bild_"_s;
// The rename goal holds from this many files on; smaller batches are too
// quick to judge.
constexpr qsizetype RenameGoalFrom = 10000;

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? double(values[middle])
                             : (double(values[middle - 1]) + double(values[middle])) / 2;
}

// The data a file manager hands over when the paths are dropped: the URI
// list's bytes, as the window system passes them on.
std::unique_ptr<QMimeData> dropData(const QStringList &paths)
{
    return std::make_unique<TestSupport::RawMimeData>(u"text/uri-list"_s,
                                                      TestSupport::uriList(paths));
}

qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

qsizetype renamedCount(const QString &directory)
{
    return QDir(directory).entryList({RenamedPrefix + u'*'}, QDir::Files, QDir::NoSort).size();
}

// A fresh directory under root holding an empty file for each name; removed
// with everything in it when it goes out of scope.
std::unique_ptr<QTemporaryDir> directoryWith(const QString &root, const QStringList &names)
{
    auto directory = std::make_unique<QTemporaryDir>(root + u"/taufwerk-bench-XXXXXX"_s);
    if (!directory->isValid() || !System::createFiles(directory->path(), names))
        qFatal("Cannot create the files to rename under %s", qPrintable(root));
    // Also the removal of the last directory: each renamer starts on a quiet disk.
    System::flushFileSystems();
    return directory;
}

QString fileName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

Benchmark::Benchmark(const BenchmarkOptions &options, Report &report)
    : m_options(options), m_report(report)
{
}

double Benchmark::record(const QString &row, qsizetype size, const Times &times)
{
    const double value = milliseconds(qint64(median(times)));
    m_report.addMilliseconds(row, size, value);
    return value;
}

void Benchmark::progress(const QString &what, qsizetype size)
{
    qInfo("%s, N=%lld", qPrintable(what), qlonglong(size));
}

void Benchmark::run()
{
    for (qsizetype size : m_options.sizes) {
        if (measures(u"drop"_s) || measures(u"keystroke"_s) || measures(u"export"_s))
            measureDrop(size);
        if (measures(u"keystroke"_s))
            measureKeystroke(size);
        if (measures(u"export"_s))
            measureExport(size);
        if (measures(u"check"_s))
            measureCheck(size);
        for (const QString &root : {m_options.tmpfsRoot, m_options.diskRoot}) {
            if (measures(u"rename"_s) && !root.isEmpty())
                measureRename(size, root);
        }
        if (measures(u"memory"_s))
            measureMemory(size);
    }
    addGoals();
}

void Benchmark::measureDrop(qsizetype size)
{
    progress(u"drop"_s, size);
    const QStringList paths = realisticPaths(size, Seed);
    const std::unique_ptr<QMimeData> data = dropData(paths);
    Times drops, sorts;
    for (int run = 0; run < m_options.runs; ++run) {
        m_window.clear();
        drops.append(m_window.drop(*data));
        m_window.waitForMarks(); // the check is no part of the sort's time
        sorts.append(timed([&] { collationSort(paths, m_window.model()->collator()); }));
    }
    const double drop = record(u"drop"_s, size, drops);
    const double sort = record(u"  collation sort"_s, size, sorts);
    m_report.addRatio(u"  drop / sort"_s, size, drop / sort);
    if (size == m_options.sizes.last())
        m_goalFigures[u"drop"_s].append(drop / sort);
}

// The list holds the rows of the last drop. Before each key the preview
// shows other names, so the key changes what every row shows.
void Benchmark::measureKeystroke(qsizetype size)
{
    progress(u"keystroke"_s, size);
    for (const QString &mask : KeystrokeMasks) {
        Times keys;
        for (int run = 0; run < m_options.runs; ++run) {
            m_window.showPlainNames();
            keys.append(m_window.typeLastKey(mask));
        }
        m_keystrokes[mask][size] = record(u"keystroke "_s + mask, size, keys);
    }
}

void Benchmark::measureExport(qsizetype size)
{
    progress(u"export"_s, size);
    m_window.typeLastKey(KeystrokeMasks.first());
    m_window.waitForMarks();
    QStringEncoder encode(QStringEncoder::System);
    QList<QByteArray> lines;
    QByteArray whole;
    for (qsizetype row = 0; row < m_window.rows(); ++row) {
        QByteArray line = encode(m_window.model()->newName(row));
        line += "\r\n";
        whole += line;
        lines.append(line);
    }
    // The plain loop writes beside the export file, on the same file system.
    const QString exported = m_window.exportPath();
    const QString plain = QDir(m_window.exportDirectory()).filePath(u"dateiliste-vergleich.rtf"_s);
    QFile::remove(exported);
    Times exports, replaced, unsynced;
    for (int run = 0; run < m_options.runs; ++run) {
        exports.append(m_window.clickExport());
        replaced.append(timed([&] { System::atomicReplace(plain, lines); }));
        unsynced.append(timed([&] { System::writeLoop(plain, lines); }));
    }
    QFile written(exported);
    if (!written.open(QIODevice::ReadOnly) || written.readAll() != whole)
        qFatal("Liste exportieren did not write the names shown");
    const auto &asked = m_window.messages().asked;
    if (!asked.isEmpty() && asked.last().kind == MessageKind::Error)
        qFatal("Liste exportieren failed: %s", qPrintable(asked.last().text));
    QFile::remove(plain);
    const double taufwerk = record(u"export"_s, size, exports);
    const double loop = record(u"  atomic replace loop"_s, size, replaced);
    m_report.addRatio(u"  export / atomic replace"_s, size, taufwerk / loop);
    record(u"  write loop, not synced"_s, size, unsynced);
    if (size == m_options.sizes.last())
        m_goalFigures[u"export"_s].append(taufwerk / loop);
}

// Real files, every other new name taken on disk already: the time from the
// key that completes the mask until the marks of all rows are painted,
// against a loop that works out the same new names and lstats each target.
void Benchmark::measureCheck(qsizetype size)
{
    progress(u"check"_s, size);
    const QStringList names = cameraNames(size, Seed);
    QStringList files = names;
    for (qsizetype i = 0; i < names.size(); i += 2)
        files.append(RenamedPrefix + names[i].mid(4)); // after "IMG_"
    const QString root = m_options.tmpfsRoot.isEmpty() ? QDir::tempPath() : m_options.tmpfsRoot;
    const auto directory = directoryWith(root, files);
    QStringList paths;
    for (const QString &name : names)
        paths.append(directory->filePath(name));
    m_window.clear();
    m_window.drop(*dropData(paths));
    m_window.waitForMarks();
    QStringList listed; // in list order
    for (qsizetype row = 0; row < m_window.rows(); ++row)
        listed.append(m_window.model()->path(row));
    const qsizetype taken = (size + 1) / 2;
    Times checks, loops;
    for (int run = 0; run < m_options.runs; ++run) {
        m_window.showPlainNames();
        m_window.waitForMarks();
        checks.append(m_window.typeLastKeyUntilMarked(MaskForRenaming));
        qsizetype found = 0;
        loops.append(timed([&] { found = existingTargets(listed, directory->path()); }));
        if (m_window.markedRows() != taken || found != taken)
            qFatal("The check marked %lld rows, the loop found %lld targets, of %lld taken",
                   qlonglong(m_window.markedRows()), qlonglong(found), qlonglong(taken));
    }
    m_window.clear();
    const double check = record(u"check"_s, size, checks);
    const double loop = record(u"  names and lstat loop"_s, size, loops);
    m_report.addRatio(u"  check / loop"_s, size, check / loop);
    if (size == m_options.sizes.last())
        m_goalFigures[u"check"_s].append(check / loop);
}

// The plain loop: each row's new name from the same mask, its target path,
// one lstat.
qsizetype Benchmark::existingTargets(const QStringList &paths, const QString &directory)
{
    const PreviewRun run(MaskForRenaming, QString(), u'/');
    QString target = directory + u'/';
    const qsizetype folderLength = target.size();
    qsizetype found = 0;
    for (qsizetype row = 0; row < paths.size(); ++row) {
        target.resize(folderLength);
        run.appendNewName(paths.at(row), row, target);
        found += System::entryExists(QFile::encodeName(target));
    }
    return found;
}

void Benchmark::measureRename(qsizetype size, const QString &root)
{
    const QString system = System::fileSystemName(root);
    progress(u"rename on "_s + system, size);
    const QStringList names = cameraNames(size, Seed);
    const QString perl = perlRenameProgram();
    const QString mmv = mmvProgram();
    Times taufwerk, loop, perlTimes, mmvTimes;
    for (int run = 0; run < m_options.runs; ++run) {
        QList<std::pair<QString, QString>> renamed;
        taufwerk.append(renameWithTaufwerk(names, root, renamed));
        loop.append(renameLoop(names, root, renamed));
        // The other renamers take the files in the same order.
        QByteArray oldNames;
        for (const auto &[from, to] : renamed)
            oldNames += QFile::encodeName(fileName(from)) + '\n';
        if (!perl.isEmpty())
            perlTimes.append(renameWith(perl, {u"s/^IMG_/Bild_/"_s}, oldNames, names, root));
        if (!mmv.isEmpty())
            mmvTimes.append(
                renameWith(mmv, {u"IMG_*"_s, RenamedPrefix + u"#1"_s}, {}, names, root));
    }
    const QString on = u", "_s + system;
    const double ours = record(u"rename"_s + on, size, taufwerk);
    const bool judged = size >= RenameGoalFrom || size == m_options.sizes.last();
    const auto compare = [&](const QString &other, const QString &goal, const Times &times) {
        if (times.isEmpty())
            return;
        const double theirs = record(u"  "_s + other + on, size, times);
        m_report.addRatio(u"  rename / "_s + other + on, size, ours / theirs);
        if (judged)
            m_goalFigures[goal].append(ours / theirs);
    };
    compare(u"renameat2 loop"_s, u"rename"_s, loop);
    compare(u"perl rename"_s, u"rename-perl"_s, perlTimes);
    compare(u"mmv"_s, u"rename-mmv"_s, mmvTimes);
}

// Drops the files of a fresh directory onto the window, types the mask and
// clicks "Umbenennen"; renamed gets each row's old and new path, in row order.
qint64 Benchmark::renameWithTaufwerk(const QStringList &names, const QString &root,
                                     QList<std::pair<QString, QString>> &renamed)
{
    const auto directory = directoryWith(root, names);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : names)
        paths.append(directory->filePath(name));
    m_window.clear();
    m_window.drop(*dropData(paths));
    m_window.typeLastKey(MaskForRenaming);
    m_window.waitForMarks(); // as a person sees them before the click
    renamed.clear();
    const FileListModel *model = m_window.model();
    for (qsizetype row = 0; row < model->size(); ++row)
        renamed.append({model->path(row), directory->filePath(model->newName(row))});
    const qint64 time = m_window.clickRename();
    if (m_window.rows() != 0 || renamedCount(directory->path()) != names.size())
        qFatal("Umbenennen left files unrenamed");
    return time;
}

// The same files, the same new names, the same order: one renameat2 each.
qint64 Benchmark::renameLoop(const QStringList &names, const QString &root,
                             const QList<std::pair<QString, QString>> &renamed)
{
    const auto directory = directoryWith(root, names);
    QList<System::PathPair> pairs;
    pairs.reserve(renamed.size());
    for (const auto &[from, to] : renamed)
        pairs.append({QFile::encodeName(directory->filePath(fileName(from))),
                      QFile::encodeName(directory->filePath(fileName(to)))});
    qsizetype failed = 0;
    const qint64 time = timed([&] { failed = System::renameLoop(pairs); });
    if (failed != 0 || renamedCount(directory->path()) != names.size())
        qFatal("The renameat2 loop left files unrenamed");
    return time;
}

qint64 Benchmark::renameWith(const QString &program, const QStringList &arguments,
                             const QByteArray &input, const QStringList &names, const QString &root)
{
    const auto directory = directoryWith(root, names);
    const qint64 time = runProgram(program, arguments, directory->path(), input);
    if (time < 0 || renamedCount(directory->path()) != names.size())
        qFatal("%s left files unrenamed", qPrintable(program));
    return time;
}

// Each size in a fresh process: what one process freed would otherwise be
// reused by the next size and hide its memory.
void Benchmark::measureMemory(qsizetype size)
{
    progress(u"memory"_s, size);
    Times bytes;
    for (int run = 0; run < std::min(m_options.runs, 3); ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--memory-child"_s, QString::number(size)});
        bool parsed = false;
        const qint64 above = child.waitForFinished(-1) && child.exitCode() == 0
                                 ? child.readAllStandardOutput().trimmed().toLongLong(&parsed)
                                 : 0;
        if (!parsed)
            qFatal("The memory child for N=%lld failed", qlonglong(size));
        bytes.append(above);
    }
    const double megabytes = median(bytes) / (1024.0 * 1024.0);
    m_report.addText(u"memory above empty window, MB"_s, size, QString::number(megabytes, 'f', 1));
    if (size == m_options.sizes.last())
        m_goalFigures[u"memory"_s].append(megabytes);
}

qint64 Benchmark::memoryAbove(qsizetype size)
{
    WindowDriver window;
    // The file manager's data exists before the drop and is not Taufwerk's.
    const std::unique_ptr<QMimeData> data = dropData(realisticPaths(size, Seed));
    System::releaseFreeHeap();
    const qint64 empty = System::residentBytes();
    System::resetPeakResident();
    window.drop(*data);
    window.typeLastKey(KeystrokeMasks.first());
    window.waitForMarks();
    return System::peakResidentBytes() - empty;
}

bool Benchmark::measures(const QString &part) const
{
    return m_options.parts.isEmpty() || m_options.parts.contains(part);
}

void Benchmark::addGoals()
{
    const qsizetype smallest = m_options.sizes.first();
    const qsizetype largest = m_options.sizes.last();
    for (auto mask = m_keystrokes.cbegin(); mask != m_keystrokes.cend(); ++mask) {
        const double growth = mask->value(largest) / mask->value(smallest);
        m_report.addNote(u"keystroke %1, N=%2 / N=%3: %4x"_s.arg(mask.key())
                             .arg(largest)
                             .arg(smallest)
                             .arg(growth, 0, 'f', 2));
        m_goalFigures[u"keystroke"_s].append(growth);
    }
    // The worst figure of a goal counts.
    const auto goal = [&](const QString &name, const QString &part, double limit,
                          bool strictlyBelow = false) {
        if (!measures(part))
            return;
        const QList<double> figures = m_goalFigures.value(name);
        std::optional<double> worst;
        if (!figures.isEmpty())
            worst = *std::max_element(figures.begin(), figures.end());
        m_report.addGoal(name, worst, limit, strictlyBelow);
    };
    goal(u"drop"_s, u"drop"_s, 1.5);
    goal(u"keystroke"_s, u"keystroke"_s, 2.0);
    goal(u"rename"_s, u"rename"_s, 1.1);
    goal(u"rename-perl"_s, u"rename"_s, 1.0, true);
    goal(u"rename-mmv"_s, u"rename"_s, 1.0, true);
    goal(u"check"_s, u"check"_s, 2.0);
    goal(u"export"_s, u"export"_s, 1.5);
    goal(u"memory"_s, u"memory"_s, 40);
}

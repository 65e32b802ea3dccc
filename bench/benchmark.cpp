// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "benchmark.h"

#include "baselines.h"
#include "pathsets.h"
#include "system.h"
#include "testsupport.h"

#include "app/filelistmodel.h"
#include "rename/batchplan.h"
#include "rename/batchrename.h"
#include "rename/previewrun.h"
#include "rename/temporaryname.h"
#include "startup/singleinstance.h"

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
// IMG_00000.jpg becomes IMG_00001.jpg, and so on: the series moves up by one.
const QString MaskForShift = u"IMG_/a+00001/e"_s;
// The rename goal holds from this many files on; smaller batches are too
// quick to judge.
constexpr qsizetype RenameGoalFrom = 10000;

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

double median(const QList<qint64> &values)
{
    return Report::spread({values.begin(), values.end()}).median;
}

// The program and the plain code run by turns, so that a slower moment of
// the machine weighs on both: each run's ratio is taken on its own.
Report::Spread pairRatios(const QList<qint64> &ours, const QList<qint64> &theirs)
{
    QList<double> ratios;
    for (qsizetype run = 0; run < std::min(ours.size(), theirs.size()); ++run)
        ratios.append(double(ours[run]) / double(theirs[run]));
    return Report::spread(ratios);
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

// Whether directory holds exactly the files named by one side of the pairs.
bool holdsAll(const QString &directory, const QList<std::pair<QString, QString>> &pairs,
              QString std::pair<QString, QString>::*side)
{
    QStringList expected;
    for (const auto &pair : pairs)
        expected.append(pair.*side);
    QStringList found = QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    return found == expected;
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

// The paths on as few command lines as the system takes, each as long as it
// takes, as xargs splits a selection too long for one start.
QList<QStringList> commandLines(const QStringList &paths)
{
    const auto cost = [](const QString &argument) {
        return QFile::encodeName(argument).size() + 1 + qsizetype(sizeof(char *));
    };
    const qsizetype space = System::argumentSpace() - cost(QString::fromUtf8(TAUFWERK_EXECUTABLE));
    QList<QStringList> lines(1);
    qsizetype used = 0;
    for (const QString &path : paths) {
        if (used + cost(path) > space && !lines.last().isEmpty()) {
            lines.append(QStringList());
            used = 0;
        }
        lines.last().append(path);
        used += cost(path);
    }
    return lines;
}

} // namespace

Benchmark::Benchmark(const BenchmarkOptions &options, Report &report)
    : m_options(options), m_report(report)
{
}

Benchmark::~Benchmark() = default;

double Benchmark::record(const QString &row, qsizetype size, const Times &times)
{
    const double value = milliseconds(qint64(median(times)));
    m_report.addMilliseconds(row, size, value);
    return value;
}

// Adds the row of the ratios of the program's time to the plain code's.
Report::Spread Benchmark::compare(const QString &row, qsizetype size, const Times &ours,
                                  const Times &theirs)
{
    const Report::Spread ratio = pairRatios(ours, theirs);
    m_report.addRatio(row, size, ratio.median);
    return ratio;
}

void Benchmark::addFigure(const QString &goal, qsizetype size, const Report::Spread &figure)
{
    m_goalFigures[goal].append({size, figure});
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
            if (root.isEmpty())
                continue;
            if (measures(u"rename"_s))
                measureRename(size, root);
            if (measures(u"shift"_s))
                measureShift(size, root);
            if (measures(u"rings"_s))
                measureRings(size, root);
        }
        if (measures(u"handover"_s))
            measureHandOver(size);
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
    record(u"drop"_s, size, drops);
    record(u"  collation sort"_s, size, sorts);
    addFigure(u"drop"_s, size, compare(u"  drop / sort"_s, size, drops, sorts));
}

// The list holds the rows of the last drop. Before each key the preview
// shows other names, so the key changes what every row shows. At the largest
// size a second window holds the smallest size's rows, and the same key goes
// to each window by turns.
void Benchmark::measureKeystroke(qsizetype size)
{
    progress(u"keystroke"_s, size);
    const qsizetype smallest = m_options.sizes.first();
    std::unique_ptr<WindowDriver> small;
    if (size == m_options.sizes.last() && size != smallest) {
        small = std::make_unique<WindowDriver>();
        small->drop(*dropData(realisticPaths(smallest, Seed)));
        small->waitForMarks();
    }
    for (const QString &mask : KeystrokeMasks) {
        Times keys, smallKeys;
        for (int run = 0; run < m_options.runs; ++run) {
            m_window.showPlainNames();
            keys.append(m_window.typeLastKey(mask));
            if (small) {
                small->showPlainNames();
                smallKeys.append(small->typeLastKey(mask));
            }
        }
        record(u"keystroke "_s + mask, size, keys);
        if (!small)
            continue;
        const Report::Spread growth = pairRatios(keys, smallKeys);
        m_report.addNote(u"keystroke %1, N=%2 / N=%3: %4x [%5..%6]"_s.arg(mask)
                             .arg(size)
                             .arg(smallest)
                             .arg(growth.median, 0, 'f', 2)
                             .arg(growth.lowest, 0, 'f', 2)
                             .arg(growth.highest, 0, 'f', 2));
        addFigure(u"keystroke"_s, size, growth);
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
        // Each sync starts with nothing else to write: the unsynced loop of
        // the pair before left 2 MB that the next export's fdatasync would
        // otherwise write out with its own, on ext4 as a journal commit.
        System::flushFileSystems();
        exports.append(m_window.clickExport());
        System::flushFileSystems();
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
    record(u"export"_s, size, exports);
    record(u"  atomic replace loop"_s, size, replaced);
    const Report::Spread ratio = compare(u"  export / atomic replace"_s, size, exports, replaced);
    record(u"  write loop, not synced"_s, size, unsynced);
    if (size == m_options.sizes.last())
        addFigure(u"export"_s, size, ratio);
}

// Real files, every other new name taken on disk already: the time from the
// key that completes the mask until the marks of all rows are painted,
// against a loop that works out the same new names and lstats each target.
// Then a series shifted up by one: every new name but the last is held by a
// listed entry that moves away first, so no row is marked.
void Benchmark::measureCheck(qsizetype size)
{
    const QStringList names = cameraNames(size, Seed);
    QStringList files = names;
    for (qsizetype i = 0; i < names.size(); i += 2)
        files.append(RenamedPrefix + names[i].mid(4)); // after "IMG_"
    measureCheck(size, u"check"_s, MaskForRenaming, names, files, (size + 1) / 2);
    measureCheck(size, u"check-shift"_s, MaskForShift, names, names, 0);
}

void Benchmark::measureCheck(qsizetype size, const QString &goal, const QString &mask,
                             const QStringList &names, const QStringList &files, qsizetype taken)
{
    progress(goal, size);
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
    // Of a shift, every target but the last is there: held by a listed entry.
    const qsizetype existing = taken > 0 ? taken : size - 1;
    Times checks, loops;
    for (int run = 0; run < m_options.runs; ++run) {
        m_window.showPlainNames();
        m_window.waitForMarks();
        checks.append(m_window.typeLastKeyUntilMarked(mask));
        qsizetype found = 0;
        loops.append(timed([&] { found = existingTargets(mask, listed, directory->path()); }));
        if (m_window.markedRows() != taken || found != existing)
            qFatal("The check marked %lld rows of %lld taken, the loop found %lld of %lld targets",
                   qlonglong(m_window.markedRows()), qlonglong(taken), qlonglong(found),
                   qlonglong(existing));
    }
    m_window.clear();
    record(goal, size, checks);
    record(u"  names and lstat loop"_s, size, loops);
    const Report::Spread ratio = compare(u"  "_s + goal + u" / loop"_s, size, checks, loops);
    if (size == m_options.sizes.last())
        addFigure(goal, size, ratio);
}

// The plain loop: each row's new name from the same mask, its target path,
// one lstat.
qsizetype Benchmark::existingTargets(const QString &mask, const QStringList &paths,
                                     const QString &directory)
{
    const PreviewRun run(mask, QString(), u'/');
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

// A batch without chains, then the same batch taken back with Ctrl+Z; each
// against the renameat2 loop over the same renames, and the batch against
// other renamers.
void Benchmark::measureRename(qsizetype size, const QString &root)
{
    const QString system = System::fileSystemName(root);
    progress(u"rename on "_s + system, size);
    const QStringList names = cameraNames(size, Seed);
    const QString perl = perlRenameProgram();
    const QString mmv = mmvProgram();
    Times taufwerk, loop, takeBacks, loopBack, perlTimes, mmvTimes;
    for (int run = 0; run < m_options.runs; ++run) {
        NamePairs renamed;
        qint64 takeBack = 0;
        taufwerk.append(renameWithTaufwerk(names, MaskForRenaming, root, renamed, &takeBack));
        takeBacks.append(takeBack);
        loop.append(renameLoop(root, renamed));
        NamePairs back;
        for (const auto &[from, to] : renamed)
            back.append({to, from});
        loopBack.append(renameLoop(root, back));
        // The other renamers take the files in the same order.
        QByteArray oldNames;
        for (const auto &[from, to] : renamed)
            oldNames += QFile::encodeName(from) + '\n';
        if (!perl.isEmpty())
            perlTimes.append(renameWith(perl, {u"s/^IMG_/Bild_/"_s}, oldNames, names, root));
        if (!mmv.isEmpty())
            mmvTimes.append(
                renameWith(mmv, {u"IMG_*"_s, RenamedPrefix + u"#1"_s}, {}, names, root));
    }
    const QString on = u", "_s + system;
    addRenameFigure(u"rename"_s, u"rename"_s, size, on, taufwerk, loop);
    const bool judged = size >= RenameGoalFrom || size == m_options.sizes.last();
    const auto against = [&](const QString &other, const QString &goal, const Times &times) {
        if (times.isEmpty())
            return;
        record(u"  "_s + other + on, size, times);
        const Report::Spread ratio = compare(u"  rename / "_s + other + on, size, taufwerk, times);
        if (judged)
            addFigure(goal, size, ratio);
    };
    against(u"perl rename"_s, u"rename-perl"_s, perlTimes);
    against(u"mmv"_s, u"rename-mmv"_s, mmvTimes);
    addRenameFigure(u"takeback"_s, u"take back"_s, size, on, takeBacks, loopBack);
}

// The time of a command against the renameat2 loop over the same renames,
// judged from the sizes where the rename goal holds.
void Benchmark::addRenameFigure(const QString &goal, const QString &row, qsizetype size,
                                const QString &on, const Times &ours, const Times &loop)
{
    record(row + on, size, ours);
    record(u"  renameat2 loop"_s + on, size, loop);
    const Report::Spread ratio =
        compare(u"  "_s + row + u" / renameat2 loop"_s + on, size, ours, loop);
    if (size >= RenameGoalFrom || size == m_options.sizes.last())
        addFigure(goal, size, ratio);
}

// A series shifted up by one: each row takes the name of the row after it,
// one chain through the whole list, which the loop renames from its end.
void Benchmark::measureShift(qsizetype size, const QString &root)
{
    const QString system = System::fileSystemName(root);
    progress(u"shift on "_s + system, size);
    const QStringList names = cameraNames(size, Seed);
    Times taufwerk, loop;
    for (int run = 0; run < m_options.runs; ++run) {
        NamePairs renamed;
        taufwerk.append(renameWithTaufwerk(names, MaskForShift, root, renamed));
        std::reverse(renamed.begin(), renamed.end());
        loop.append(renameLoop(root, renamed));
    }
    addRenameFigure(u"shift"_s, u"shift"_s, size, u", "_s + system, taufwerk, loop);
}

// Pairs of files that swap their names, each pair a ring of two: no mask
// makes one, so the batch is given the rows as the window gives its rows.
// The loop makes the same three renames per pair, through the same
// temporary name.
void Benchmark::measureRings(qsizetype size, const QString &root)
{
    const QString system = System::fileSystemName(root);
    progress(u"rings on "_s + system, size);
    QStringList names = cameraNames(size - size % 2, Seed);
    std::sort(names.begin(), names.end());
    Times taufwerk, loop;
    for (int run = 0; run < m_options.runs; ++run) {
        const auto directory = directoryWith(root, names);
        QStringList oldPaths, newPaths;
        for (qsizetype i = 0; i < names.size(); ++i) {
            oldPaths.append(directory->filePath(names.at(i)));
            newPaths.append(directory->filePath(names.at(i ^ 1)));
        }
        BatchRename batch(QDir::separator());
        taufwerk.append(timed([&] { batch.moveAllReported(MoveRows::of(oldPaths, newPaths)); }));
        if (batch.failureCount() != 0)
            qFatal("The rings were not renamed: %s", qPrintable(batch.failureReport()));
        NamePairs steps;
        for (qsizetype i = 0; i < names.size(); i += 2) {
            const QString aside = temporaryName(names.at(i), 0);
            steps.append({names.at(i), aside});
            steps.append({names.at(i + 1), names.at(i)});
            steps.append({aside, names.at(i + 1)});
        }
        loop.append(renameLoop(root, steps));
    }
    addRenameFigure(u"rings"_s, u"rings"_s, size, u", "_s + system, taufwerk, loop);
}

// Drops the files of a fresh directory onto the window, types the mask and
// clicks "Umbenennen"; renamed gets each row's old and new name, in row
// order. With takeBack, Ctrl+Z on the file list then takes the batch back,
// timed into it.
qint64 Benchmark::renameWithTaufwerk(const QStringList &names, const QString &mask,
                                     const QString &root, NamePairs &renamed, qint64 *takeBack)
{
    const auto directory = directoryWith(root, names);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : names)
        paths.append(directory->filePath(name));
    m_window.clear();
    m_window.drop(*dropData(paths));
    m_window.typeLastKey(mask);
    m_window.waitForMarks(); // as a person sees them before the click
    renamed.clear();
    const FileListModel *model = m_window.model();
    for (qsizetype row = 0; row < model->size(); ++row)
        renamed.append({fileName(model->path(row)), model->newName(row)});
    const qint64 time = m_window.clickRename();
    if (m_window.rows() != 0 ||
        !holdsAll(directory->path(), renamed, &std::pair<QString, QString>::second))
        qFatal("Umbenennen left files unrenamed");
    if (takeBack) {
        *takeBack = m_window.takeBack();
        if (m_window.rows() != names.size() ||
            !holdsAll(directory->path(), renamed, &std::pair<QString, QString>::first))
            qFatal("Taking the batch back left files renamed");
    }
    return time;
}

// The same renames in the same order in a fresh directory of the old names:
// one renameat2 each.
qint64 Benchmark::renameLoop(const QString &root, const NamePairs &pairs)
{
    QStringList names;
    for (const auto &[from, to] : pairs)
        names.append(from);
    names.removeIf([](const QString &name) { return name.startsWith(u'.'); }); // temporary names
    const auto directory = directoryWith(root, names);
    QList<System::PathPair> paths;
    paths.reserve(pairs.size());
    for (const auto &[from, to] : pairs)
        paths.append({QFile::encodeName(directory->filePath(from)),
                      QFile::encodeName(directory->filePath(to))});
    qsizetype failed = 0;
    const qint64 time = timed([&] { failed = System::renameLoop(paths); });
    if (failed != 0)
        qFatal("The renameat2 loop failed %lld renames", qlonglong(failed));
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

// The same paths handed to the window by later starts of the real program,
// and dropped, by turns: from the first start until all rows are painted.
void Benchmark::measureHandOver(qsizetype size)
{
    progress(u"hand-over"_s, size);
    listenForHandOvers();
    const QStringList paths = realisticPaths(size, Seed);
    const QList<QStringList> starts = commandLines(paths);
    const std::unique_ptr<QMimeData> data = dropData(paths);
    Times handOvers, drops;
    for (int run = 0; run < m_options.runs; ++run) {
        m_window.clear();
        handOvers.append(m_window.handOver(
            [&] {
                return System::startOneAfterAnother(QString::fromUtf8(TAUFWERK_EXECUTABLE), starts);
            },
            size));
        m_window.waitForMarks();
        m_window.clear();
        drops.append(m_window.drop(*data));
        m_window.waitForMarks();
    }
    m_window.clear();
    record(u"hand-over"_s, size, handOvers);
    m_report.addText(u"  starts of taufwerk"_s, size, QString::number(starts.size()));
    record(u"  drop of the same paths"_s, size, drops);
    addFigure(u"handover"_s, size, compare(u"  hand-over / drop"_s, size, handOvers, drops));
}

// The starts find the instance lock held and hand their files over to the
// window here, through a runtime folder of the benchmark's own, so that a
// Taufwerk the user runs is left alone.
void Benchmark::listenForHandOvers()
{
    if (m_instance)
        return;
    m_runtime = std::make_unique<QTemporaryDir>();
    if (!m_runtime->isValid())
        qFatal("Cannot create a runtime folder");
    QFile::setPermissions(m_runtime->path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    m_instance = std::make_unique<SingleInstance>();
    if (m_instance->state() != SingleInstance::State::Taken || !m_window.listenForHandOvers())
        qFatal("The window cannot take files from later starts");
}

// Each size in a fresh process: what one process freed would otherwise be
// reused by the next size and hide its memory.
void Benchmark::measureMemory(qsizetype size)
{
    progress(u"memory"_s, size);
    QList<double> peaks, dropPeaks, held;
    for (int run = 0; run < std::min(m_options.runs, 3); ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--memory-child"_s, QString::number(size)});
        const QList<QByteArray> figures =
            child.waitForFinished(-1) && child.exitCode() == 0
                ? child.readAllStandardOutput().simplified().split(' ')
                : QList<QByteArray>();
        if (figures.size() != 3)
            qFatal("The memory child for N=%lld failed", qlonglong(size));
        constexpr double Megabyte = 1024.0 * 1024.0;
        peaks.append(figures[0].toDouble() / Megabyte);
        dropPeaks.append(figures[1].toDouble() / Megabyte);
        held.append(figures[2].toDouble() / Megabyte);
    }
    const auto add = [&](const QString &row, const QList<double> &megabytes) {
        const Report::Spread figure = Report::spread(megabytes);
        m_report.addText(row, size, QString::number(figure.median, 'f', 1));
        return figure;
    };
    addFigure(u"memory"_s, size, add(u"memory above empty window, MB"_s, peaks));
    add(u"  peak of the drop alone, MB"_s, dropPeaks);
    add(u"  held afterwards, MB"_s, held);
}

// Peaks come from the kernel's high-water mark of resident memory
// (VmHWM), reset to the present size before each step.
QList<qint64> Benchmark::memoryAbove(qsizetype size)
{
    WindowDriver window;
    // The file manager's data exists before the drop and is not Taufwerk's.
    const std::unique_ptr<QMimeData> data = dropData(realisticPaths(size, Seed));
    System::releaseFreeHeap();
    const qint64 empty = System::residentBytes();
    System::resetPeakResident();
    window.drop(*data);
    const qint64 dropPeak = System::peakResidentBytes() - empty;
    window.typeLastKey(KeystrokeMasks.first());
    window.waitForMarks();
    const qint64 peak = std::max(dropPeak, System::peakResidentBytes() - empty);
    System::releaseFreeHeap();
    return {peak, dropPeak, System::residentBytes() - empty};
}

bool Benchmark::measures(const QString &part) const
{
    return m_options.parts.isEmpty() || m_options.parts.contains(part);
}

void Benchmark::addGoals()
{
    // The worst median of a goal counts.
    const auto goal = [&](const QString &name, const QString &part, double limit,
                          bool strictlyBelow = false) {
        if (!measures(part))
            return;
        std::optional<Report::Spread> worst;
        for (const auto &[size, figure] : m_goalFigures.value(name)) {
            if (!worst || figure.median > worst->median)
                worst = figure;
        }
        m_report.addGoal(name, worst, limit, strictlyBelow);
    };
    if (measures(u"drop"_s))
        addGoalAtSizes(u"drop"_s, {{100000, 1.5}, {1000000, 1.2}});
    if (m_options.sizes.size() > 1) // the smallest size is the baseline
        goal(u"keystroke"_s, u"keystroke"_s, 2.0);
    goal(u"rename"_s, u"rename"_s, 1.1);
    goal(u"rename-perl"_s, u"rename"_s, 1.0, true);
    goal(u"rename-mmv"_s, u"rename"_s, 1.0, true);
    goal(u"takeback"_s, u"rename"_s, 1.2);
    goal(u"shift"_s, u"shift"_s, 1.2);
    goal(u"rings"_s, u"rings"_s, 1.7);
    goal(u"check"_s, u"check"_s, 2.0);
    goal(u"check-shift"_s, u"check"_s, 2.0);
    goal(u"export"_s, u"export"_s, 1.5);
    if (measures(u"handover"_s))
        addGoalAtSizes(u"handover"_s, {{100000, 1.5}});
    if (measures(u"memory"_s))
        addGoalAtSizes(u"memory"_s, {{100000, 25}, {1000000, 200}}, true);
}

// A goal set for certain sizes is judged at each of them the run measured;
// a run of smaller sizes only is judged at its largest, by the first limit.
void Benchmark::addGoalAtSizes(const QString &name,
                               const QList<std::pair<qsizetype, double>> &limits,
                               bool strictlyBelow)
{
    const auto judge = [&](qsizetype size, double limit) {
        std::optional<Report::Spread> figure;
        for (const auto &[measured, spread] : m_goalFigures.value(name)) {
            if (measured == size)
                figure = spread;
        }
        m_report.addGoal(u"%1 N=%2"_s.arg(name).arg(size), figure, limit, strictlyBelow);
    };
    bool judged = false;
    for (const auto &[size, limit] : limits) {
        if (m_options.sizes.contains(size)) {
            judge(size, limit);
            judged = true;
        }
    }
    if (!judged)
        judge(m_options.sizes.last(), limits.first().second);
}

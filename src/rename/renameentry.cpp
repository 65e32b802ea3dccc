#include "rename/renameentry.h"

#include "rename/pathparts.h"

#include <QDir>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// A case-insensitive file system finds the old entry under the new spelling
// and calls the name taken.
bool isOtherSpellingOfItself(const QString &oldPath, const QString &newPath)
{
    const QStringView directory = PathParts::of(oldPath, QDir::separator()).directory(oldPath);
    return oldPath.compare(newPath, Qt::CaseInsensitive) == 0 && newPath.startsWith(directory) &&
           holdsOnlyOldSpelling(oldPath, newPath);
}

} // namespace

RenameResult EntryRenamer::rename(const QString &oldPath, const QString &newPath)
{
    if (oldPath == newPath)
        return {};
    if (const std::optional<int> error = renameInOpenDirectory(oldPath, newPath))
        return {*error, {}};
    const int error = renameNoReplace(oldPath, newPath);
    if (isAlreadyExists(error) && isOtherSpellingOfItself(oldPath, newPath))
        return renameThroughTemporary(oldPath, newPath, renameNoReplace);
    return {error, {}};
}

QString renameErrorText(int error)
{
    return qt_error_string(error);
}

QString RenameResult::reason() const
{
    const QString text = renameErrorText(error);
    if (temporaryPath.isEmpty())
        return text;
    const QStringView name =
        PathParts::of(temporaryPath, QDir::separator()).fileName(temporaryPath);
    return u"%1 (liegt jetzt unter %2)"_s.arg(text, name);
}

RenameResult renameThroughTemporary(const QString &oldPath, const QString &newPath,
                                    const RenameStep &step)
{
    const QStringView directory = PathParts::of(oldPath, QDir::separator()).directory(oldPath);
    QString temporary;
    int error = 0;
    // A taken temporary name is simply not ours; try another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory.toString() + u".taufwerk-"_s +
                    QString::number(QRandomGenerator::global()->generate64(), 36);
        error = step(oldPath, temporary);
        if (!isAlreadyExists(error))
            break;
    }
    if (error != 0)
        return {error, {}};
    error = step(temporary, newPath);
    if (error == 0)
        return {};
    // Should even the way back be taken by now, the entry stays whole under
    // the temporary name, and the user must learn which.
    if (step(temporary, oldPath) == 0)
        return {error, {}};
    return {error, temporary};
}

#include "rename/renameentry.h"

#include "rename/pathparts.h"

#include <QDir>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

int renameEntry(const QString &oldPath, const QString &newPath)
{
    if (oldPath == newPath)
        return 0;
    const int error = renameNoReplace(oldPath, newPath);
    // A case-insensitive file system finds the old entry under the new
    // spelling and calls the name taken.
    if (isAlreadyExists(error) && oldPath.compare(newPath, Qt::CaseInsensitive) == 0 &&
        isSameEntry(oldPath, newPath))
        return renameThroughTemporary(oldPath, newPath, renameNoReplace);
    return error;
}

QString renameErrorText(int error)
{
    return qt_error_string(error);
}

int renameThroughTemporary(const QString &oldPath, const QString &newPath, const RenameStep &step)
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
        return error;
    error = step(temporary, newPath);
    // Should even the way back be taken by now, the entry stays whole under
    // the temporary name.
    if (error != 0)
        step(temporary, oldPath);
    return error;
}

/*
 * Turns a Qt path into the wide string Win32 file calls take, with "\" separators and, for long
 * drive or share paths, the "\\?\" form.
 */
#include "common/systempath_win.h"

#include <QDir>

#include <qt_windows.h>

using namespace Qt::StringLiterals;

namespace {

// A directory's path must leave room for an 8.3 name within MAX_PATH.
constexpr qsizetype ShortPathLimit = MAX_PATH - 12;

} // namespace

std::wstring systemPath(const QString &path)
{
    QString native = QDir::toNativeSeparators(path);
    // Only drive paths like "C:\…" and shares like "\\server\…" get the long form; relative paths
    // and already prefixed ones stay as they are.
    if (native.size() >= ShortPathLimit && !native.startsWith(u"\\\\?\\"_s)) {
        if (native.startsWith(u"\\\\"_s))
            native.replace(0, 2, u"\\\\?\\UNC\\"_s);
        else if (native.size() > 2 && native[1] == u':' && native[2] == u'\\')
            native.prepend(u"\\\\?\\"_s);
    }
    return native.toStdWString();
}

#include "export/desktopshell.h"

#include "common/pathbytes.h"

#include <QDir>
#include <QFileInfo>

#include <gio/gio.h>

// GIO tells the three reported failures apart before anything is started;
// running xdg-open instead would block until the application ends on a
// desktop it does not recognise.

namespace {

// The application the desktop opens a file of this name with; GIO walks the
// parent types, so an RTF file opens with a text editor when nothing is set
// for RTF itself.
GAppInfo *defaultApplicationFor(const QString &path)
{
    const QByteArray name = PathBytes::encode(QFileInfo(path).fileName());
    gboolean uncertain = FALSE;
    g_autofree gchar *type = g_content_type_guess(name.constData(), nullptr, 0, &uncertain);
    return g_app_info_get_default_for_type(type, FALSE);
}

bool launch(GAppInfo *application, const QString &path)
{
    g_autoptr(GFile) file = g_file_new_for_path(PathBytes::encode(path).constData());
    GList files = {file, nullptr, nullptr};
    // GLib starts it through an intermediate process that ends at once, so the
    // application runs detached and nobody waits for it.
    return g_app_info_launch(application, &files, nullptr, nullptr);
}

} // namespace

std::optional<Failure> SystemDesktopShell::open(const QString &path)
{
    const QFileInfo file(path);
    if (!file.dir().exists())
        return failureOfShellCode(PathNotFound);
    if (!file.exists())
        return failureOfShellCode(FileNotFound);
    g_autoptr(GAppInfo) application = defaultApplicationFor(path);
    if (!application)
        return failureOfShellCode(NoAssociation);
    // A failed start is none of the three reported cases (the shell's 0, out
    // of resources) and passes silently.
    if (!launch(application, path))
        return failureOfShellCode(0);
    return std::nullopt;
}

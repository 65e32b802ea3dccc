// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/desktopshell.h"

#include "common/pathbytes.h"

#include <QDir>
#include <QFileInfo>

#include <gio/gio.h>

using namespace Qt::StringLiterals;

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

// Nothing when the application started; otherwise GIO's reason, such as a
// terminal the application needs and the desktop lacks.
std::optional<QString> launch(GAppInfo *application, const QString &path)
{
    g_autoptr(GFile) file = g_file_new_for_path(PathBytes::encode(path).constData());
    GList files = {file, nullptr, nullptr};
    g_autoptr(GError) error = nullptr;
    // GLib starts it through an intermediate process that ends at once, so the
    // application runs detached and nobody waits for it.
    if (g_app_info_launch(application, &files, nullptr, &error))
        return std::nullopt;
    return error ? QString::fromUtf8(error->message) : reasonText(Reason::UnknownCause);
}

} // namespace

std::optional<Failure> SystemDesktopShell::open(const QString &path)
{
    const QFileInfo file(path);
    if (!file.dir().exists())
        return Failure::because(Reason::ShellPathNotFound);
    if (!file.exists())
        return Failure::because(Reason::ShellFileNotFound);
    g_autoptr(GAppInfo) application = defaultApplicationFor(path);
    if (!application)
        return Failure::because(Reason::NoApplication);
    const std::optional<QString> failure = launch(application, path);
    if (!failure)
        return std::nullopt;
    // GIO's words are often English whatever the language: they follow the
    // German sentences as a detail.
    const QString name = QString::fromUtf8(g_app_info_get_display_name(application));
    return Failure{Reason::ApplicationDidNotStart,
                   {},
                   reasonText(Reason::ApplicationDidNotStart).arg(path, name, *failure)};
}

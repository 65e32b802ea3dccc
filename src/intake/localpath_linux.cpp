// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/localpath.h"

#include "common/pathbytes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// "file://server/x" lies on another machine, which Linux reaches by no path.
std::optional<QString> localPath(QByteArrayView host, QByteArrayView urlPath)
{
    if (!host.isEmpty())
        return std::nullopt;
    return PathBytes::decode(urlPath);
}

bool namesDevice(QStringView)
{
    return false;
}

namespace {

bool isLink(const QString &path)
{
    struct stat status;
    return ::lstat(PathBytes::encode(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The folder a link leads to, by the kernel's own lookup, with no link left
// in it; nothing when it leads to no folder.
std::optional<QString> linkedFolder(const QString &link)
{
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(PathBytes::encode(link).constData(), nullptr), &std::free);
    struct stat status;
    if (!real || ::stat(real.get(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return PathBytes::decode(real.get());
}

} // namespace

// The parts are walked as text as long as that is what the kernel does too:
// up to a ".." after a link, the path walked so far names the same folder as
// text and to the kernel, so it is the one to ask whether its last part is a
// link. A link's target holds no link any more, so the text stays right after
// it.
std::optional<QString> linksBeforeParentsResolved(const QString &path)
{
    if (!path.startsWith(u'/'))
        return path;
    QString walked; // each part after a '/'; empty for the root
    bool anyLink = false;
    for (const QStringView part : QStringView(path).tokenize(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part != u"..") {
            walked += u'/';
            walked += part;
            continue;
        }
        if (isLink(walked)) {
            const std::optional<QString> folder = linkedFolder(walked);
            if (!folder)
                return std::nullopt;
            walked = *folder == u"/"_s ? QString() : *folder;
            anyLink = true;
        }
        walked.truncate(std::max<qsizetype>(walked.lastIndexOf(u'/'), 0));
    }
    if (!anyLink)
        return path; // cleaned as text, in the spelling it has always had
    return walked.isEmpty() ? u"/"_s : walked;
}

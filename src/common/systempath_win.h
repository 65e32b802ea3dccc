#pragma once

#include <QString>

#include <string>

// A path as the Win32 file functions take it: "\" separators, and beyond
// their old limit of MAX_PATH characters the "\\?\" form ("\\?\UNC\server\…"
// for a share), which Windows hands on as it is, so that no manifest or
// registry setting decides whether a deep file can be renamed or exported.
std::wstring systemPath(const QString &path);

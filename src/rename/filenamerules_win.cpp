#include "rename/filenamerules.h"

// Windows refuses the same names on every file system it mounts.
NameRules nameRulesFor(QStringView)
{
    return NameRules::Windows;
}

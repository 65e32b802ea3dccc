#include "rename/filenamerules.h"

// Linux itself refuses only "/" and NUL, which the plan handles already.
NameRules nameRulesFor(QStringView)
{
    return NameRules::Posix;
}

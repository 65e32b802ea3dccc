#include "export/desktopshell.h"

OpenOutcome outcomeOfShellCode(qint64 code)
{
    switch (code) {
    case 2:
        return OpenOutcome::FileNotFound;
    case 3:
        return OpenOutcome::PathNotFound;
    case 31:
        return OpenOutcome::NoAssociation;
    default:
        return code > 32 ? OpenOutcome::Started : OpenOutcome::Failed;
    }
}

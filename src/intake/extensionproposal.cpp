#include "intake/extensionproposal.h"

using namespace Qt::StringLiterals;

ExtensionProposal proposedExtension(const ExtensionProposal &box, QStringView extension)
{
    if (box.open)
        return {extension.toString(), false};
    if (box.text == extension)
        return box;
    return {u"*"_s, false};
}

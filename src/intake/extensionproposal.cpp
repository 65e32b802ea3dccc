// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intake/extensionproposal.h"

using namespace Qt::StringLiterals;

ExtensionProposal proposedExtension(const ExtensionProposal &box, QStringView extension)
{
    // An open box adopts this entry's extension, for example "txt", and closes.
    if (box.open)
        return {extension.toString(), false};
    if (box.text == extension)
        return box;
    // Any other extension, such as "md" after "txt", turns the proposal into "*".
    return {u"*"_s, false};
}

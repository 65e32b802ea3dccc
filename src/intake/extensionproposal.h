// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// What the extension box proposes for the entries listed: the extension they
// all have (a name without "." has the empty one), or "*" from the first
// entry with another. Text the user typed counts like an earlier entry's
// extension. An open box has nothing to compare against yet (it is empty
// since the window opened, the fields were cleared or the user emptied it)
// and takes the next entry's extension as it is; an empty box that is not
// open speaks for entries without an extension.
struct ExtensionProposal {
    QString text;
    bool open = true; // only ever with an empty text
};

// The proposal after one more entry with the given extension.
ExtensionProposal proposedExtension(const ExtensionProposal &box, QStringView extension);

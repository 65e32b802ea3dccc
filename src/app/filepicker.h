// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QUrl>

class QWidget;

// The desktop's own dialog for choosing entries to list, for a user who does
// not drag; a test answers in its place.
class FilePicker {
public:
    enum class Entries { Files, Folder };

    virtual ~FilePicker() = default;
    // The entries chosen, as the desktop names them; none when the user
    // cancels. The dialog is modal to the window.
    virtual QList<QUrl> choose(QWidget *window, Entries entries) = 0;
};

// The platform's dialog, through its theme or the desktop portal.
class SystemFilePicker : public FilePicker {
public:
    QList<QUrl> choose(QWidget *window, Entries entries) override;

private:
    QUrl m_lastFolder; // the next dialog opens where the last one chose
};

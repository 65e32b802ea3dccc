// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "about/aboutdesign.h"

#include <QDialog>

#include <array>

class QLabel;

// The about dialog: product name, description, version, build, date and the
// maker's logo. It has no owner, so it outlives the main window, and any key
// that yields a character closes it for good.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    AboutDialog();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *createControl(const AboutControlDesign &design);
    void showVersion();
    QLabel *label(AboutControl control) const;

    std::array<QWidget *, AboutControlCount> m_controls = {};
};

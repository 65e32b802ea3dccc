#pragma once

#include <QDialog>

class QFrame;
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
    void createFrame();
    void createFrameLabels();
    void createHint();

    void showVersion();

    QFrame *m_frame = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_site = nullptr;
    QLabel *m_build = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_designedBy = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_nameShadow = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_hint = nullptr;
};

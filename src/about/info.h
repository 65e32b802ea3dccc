#pragma once

#include <QDialog>

class QFrame;
class QLabel;

// The about dialog: product name, description, version, build, date and the
// maker's logo. It has no owner, so it outlives the main window, and any key
// that yields a character closes it for good.
class Info : public QDialog {
    Q_OBJECT

public:
    Info();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createFrame();
    void createFrameLabels();
    void createHint();

    void Form_Load();
    void Form_KeyPress();

    QFrame *Frame1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lbl0[2] = {};
    QLabel *lblBuildNo = nullptr;
    QLabel *lblSoftwareText = nullptr;
    QLabel *lblSoftwareDate = nullptr;
    QLabel *lblSoftwareVersion = nullptr;
    QLabel *lblSoftwareName = nullptr;
    QLabel *img1 = nullptr;
    QLabel *Label1 = nullptr;
};

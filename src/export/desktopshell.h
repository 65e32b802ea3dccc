#pragma once

#include <QString>

class QWidget;

// Opens a file with the application the desktop associates with it, as the
// desktop shell would on a double click. Handlers go through this so tests can
// stand in for the desktop.
class DesktopShell {
public:
    // Results as the shell's own codes: above 32 the application was started;
    // 32 and below a failure, of which these three are reported to the user.
    enum Result { FileNotFound = 2, PathNotFound = 3, NoAssociation = 31, Started = 33 };

    virtual ~DesktopShell() = default;
    // Starts the application and returns at once, without waiting for it.
    virtual int open(const QString &path) = 0;
};

// The desktop of the platform the program runs on.
class SystemDesktopShell : public DesktopShell {
public:
    explicit SystemDesktopShell(QWidget *owner) : m_owner(owner) {}
    int open(const QString &path) override;

private:
    QWidget *m_owner; // the window the started application belongs to
};

#pragma once

#include <QString>

class QWidget;

// What became of asking the desktop to open a file. The three failures the
// user hears about are told apart; any other counts as Failed.
enum class OpenOutcome { Started, FileNotFound, PathNotFound, NoAssociation, Failed };

// Opens a file with the application the desktop associates with it, as the
// desktop shell would on a double click. Handlers go through this so tests can
// stand in for the desktop.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Starts the application and returns at once, without waiting for it.
    virtual OpenOutcome open(const QString &path) = 0;
};

// The desktop of the platform the program runs on.
class SystemDesktopShell : public DesktopShell {
public:
    explicit SystemDesktopShell(QWidget *owner) : m_owner(owner) {}
    OpenOutcome open(const QString &path) override;

private:
    QWidget *m_owner; // the window the started application belongs to
};

// The outcome a shell execute code stands for: above 32 started; 2, 3 and 31
// the three reported failures; every other one a failure nobody is told of.
OpenOutcome outcomeOfShellCode(qint64 code);

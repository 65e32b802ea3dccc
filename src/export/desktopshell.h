#pragma once

#include <QString>

#include <utility>

class QWidget;

// What became of asking the desktop to open a file. The three failures the
// user hears about are told apart; so is an associated application that could
// not be started, which the user is told of with the desktop's reason, since
// otherwise the button would do nothing at all. Any other counts as Failed.
enum class OpenOutcome { Started, FileNotFound, PathNotFound, NoAssociation, LaunchFailed, Failed };

struct OpenResult {
    OpenResult(OpenOutcome what, QString why = {}) // NOLINT: an outcome is a result
        : outcome(what), reason(std::move(why))
    {
    }
    OpenOutcome outcome;
    QString reason; // why the application did not start, in the desktop's words
};

// Opens a file with the application the desktop associates with it, as the
// desktop shell would on a double click. Handlers go through this so tests can
// stand in for the desktop.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Starts the application and returns at once, without waiting for it.
    virtual OpenResult open(const QString &path) = 0;
};

// The desktop of the platform the program runs on.
class SystemDesktopShell : public DesktopShell {
public:
    explicit SystemDesktopShell(QWidget *owner) : m_owner(owner) {}
    OpenResult open(const QString &path) override;

private:
    QWidget *m_owner; // the window the started application belongs to
};

// The outcome a shell execute code stands for: above 32 started; 2, 3 and 31
// the three reported failures; every other one a failure nobody is told of.
OpenOutcome outcomeOfShellCode(qint64 code);

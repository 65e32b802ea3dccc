#pragma once

// A file or folder held open by another process, as an editor holds what it
// shows: Windows then refuses to move it or to take it for oneself.

#include <QProcess>
#include <QString>

class HeldFile {
public:
    // The holder is the small fileholder program the build makes beside the tests.
    HeldFile(const QString &holder, const QString &path)
    {
        m_process.start(holder, {path});
        m_held = m_process.waitForStarted() && m_process.waitForReadyRead(30000) &&
                 m_process.readLine().startsWith("held");
    }
    ~HeldFile()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool isHeld() const { return m_held; }

private:
    QProcess m_process;
    bool m_held = false;
};

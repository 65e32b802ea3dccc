#pragma once

// Small helpers shared by the GUI tests: a drop through the real event path
// and a prompt that answers in place of a person.

#include "common/userprompt.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

// What a test sees asked: a question, or a message of either kind.
enum class MessageKind { Question, Error, Information };

namespace TestSupport {

// A program the build made, by the path CMake gave. A Windows build made on
// Linux names it by its Linux path, which Wine shows on its drive Z:.
inline QString builtProgram(const char *path)
{
    const QString built = QString::fromUtf8(path);
#ifdef Q_OS_WIN
    if (built.startsWith(u'/'))
        return QDir::toNativeSeparators(QStringLiteral("Z:") + built);
#endif
    return built;
}

#ifdef Q_OS_WIN
// Whether the program runs under Wine, which shows most but not every Windows
// behaviour: a row that Wine cannot show is skipped there, with its reason.
inline bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#endif

// Paths as the program shows them: with the platform's separator, "\\" on
// Windows, where Qt's own functions give "/".
inline QStringList nativePaths(QStringList paths)
{
    for (QString &path : paths)
        path = QDir::toNativeSeparators(path);
    return paths;
}

// Drags data onto the centre of target as the window system would deliver a
// drag from a file manager; true when both the move and the drop were accepted.
inline bool drop(QWidget *target, const QMimeData &data)
{
    QWindow *window = target->window()->windowHandle();
    const QPoint at = target->mapTo(target->window(), target->rect().center());
    const auto actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const QPlatformDragQtResponse move = QWindowSystemInterface::handleDrag(
        window, &data, at, actions, Qt::LeftButton, Qt::NoModifier);
    if (!move.isAccepted())
        return false;
    const QPlatformDropQtResponse dropped = QWindowSystemInterface::handleDrop(
        window, &data, at, actions, Qt::LeftButton, Qt::NoModifier);
    return dropped.isAccepted() && dropped.acceptedAction() == Qt::CopyAction;
}

// Data as the window system hands over a drop or the clipboard: the bytes the
// sender wrote, in one format. A plain QMimeData would turn a URI list into
// URLs and back.
class RawMimeData : public QMimeData {
public:
    RawMimeData(const QString &format, const QByteArray &content)
        : m_format(format), m_content(content)
    {
    }

    QStringList formats() const override
    {
        return m_format.isEmpty() ? QStringList() : QStringList{m_format};
    }

protected:
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        return format == m_format ? QVariant(m_content) : QVariant();
    }

private:
    QString m_format;
    QByteArray m_content;
};

// The URI list a file manager sends for paths.
inline QByteArray uriList(const QStringList &paths)
{
    QByteArray list;
    for (const QString &path : paths)
        list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    return list;
}

inline bool dropPaths(QWidget *target, const QStringList &paths)
{
    const RawMimeData data(QStringLiteral("text/uri-list"), uriList(paths));
    return drop(target, data);
}

// Records every question and message, and answers each question with the
// next of its prepared answers (yes when it has none left).
class RecordingPrompt : public UserPrompt {
public:
    struct Asked {
        MessageKind kind;
        QString text;
    };
    QList<Asked> asked;
    QList<bool> answers;

    bool confirm(const QString &question) override
    {
        asked.append({MessageKind::Question, question});
        return answers.isEmpty() || answers.takeFirst();
    }
    void tell(Notice notice, const QString &text) override
    {
        asked.append(
            {notice == Notice::Error ? MessageKind::Error : MessageKind::Information, text});
    }
};

} // namespace TestSupport

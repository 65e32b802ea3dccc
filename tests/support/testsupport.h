#pragma once

// Small helpers shared by the GUI tests: a drop through the real event path
// and a prompt that answers in place of a person.

#include "common/userprompt.h"

#include <QByteArray>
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

// What a test sees asked: a question, or a message of either kind.
enum class MessageKind { Question, Error, Information };

namespace TestSupport {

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

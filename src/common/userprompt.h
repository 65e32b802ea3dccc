#pragma once

#include <QString>

enum class MessageKind { Question, Error, Information };

// Every question and message the program shows goes through this, so tests can
// answer in place of a person and see what was asked. Texts are plain text;
// "\n" breaks a line.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    // A question answered with yes (true) or no.
    virtual bool confirm(const QString &question) = 0;
    // A failure (MessageKind::Error) or a notice (MessageKind::Information),
    // acknowledged with OK.
    virtual void tell(MessageKind kind, const QString &text) = 0;
};

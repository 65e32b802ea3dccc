#pragma once

#include <QString>

class QWidget;

// Every question and failure the program shows goes through this, so tests can
// answer in place of a person and see what was asked.
class MessageBox {
public:
    // Style codes and answers as the program's texts were written for them.
    enum Style { Error = 16, Question = 36, Information = 64 };
    enum Answer { Ok = 1, Yes = 6, No = 7 };

    virtual ~MessageBox() = default;
    // A line break inside a prompt is a single carriage return (character 13).
    virtual int ask(const QString &prompt, int style, const QString &title) = 0;
};

// The real thing: a modal QMessageBox over the given window.
class QtMessageBox : public MessageBox {
public:
    explicit QtMessageBox(QWidget *owner) : m_owner(owner) {}
    int ask(const QString &prompt, int style, const QString &title) override;

private:
    QWidget *m_owner;
};

#pragma once

#include <QString>

namespace ZazevTPU {

// Three passes: "CRLF " -> "CRLF", " CRLF " -> "CRLF", "CRLF" -> CR LF.
QString ExpandCrlfTokens(const QString& text);

// Modal messages; each shows nothing for an empty text.
void ShowPlainMessage(const QString& text);  // caption: the application title
void ShowErrorMessage(const QString& text);  // caption "Error"
void ShowInfoMessage(const QString& text);   // caption "Info"

// Hands a document or web address to the desktop; true when it was accepted.
bool ShellOpen(const QString& target, const QString& parameters = QString());

}  // namespace ZazevTPU

namespace zazirev {

enum class MessageKind { Plain, Error, Info };

// Where the message routines send their boxes. The default shows a modal QMessageBox; tests
// install a recorder with ScopedMessagePresenter.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void present(MessageKind kind, const QString& caption, const QString& text) = 0;
};

class ScopedMessagePresenter {
public:
    explicit ScopedMessagePresenter(MessagePresenter& presenter);
    ~ScopedMessagePresenter();
    ScopedMessagePresenter(const ScopedMessagePresenter&) = delete;
    ScopedMessagePresenter& operator=(const ScopedMessagePresenter&) = delete;

private:
    MessagePresenter* previous_;
};

}  // namespace zazirev

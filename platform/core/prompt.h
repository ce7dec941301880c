#pragma once
// Every message box and question of the program goes through this one
// interface, so tests can answer questions and read messages.
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

namespace qrv {

enum class Answer { Ok, Yes, No, Cancel };

enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };

enum class Severity { Information, Warning, Error, Question };

class Prompt {
public:
    virtual ~Prompt() = default;
    // A plain message ("ShowMessage").
    virtual void message(const QString &text) = 0;
    // A titled box with buttons.
    virtual Answer ask(const QString &text, const QString &title, Buttons buttons,
                       Severity severity = Severity::Question) = 0;
    // A line of text ("InputBox"): OK gives what was typed (at most
    // maxLength characters, an empty text included), Cancel gives nothing.
    // The default answers Cancel.
    virtual std::optional<QString> askText(const QString &title, const QString &label, int maxLength);
    // Yes/No question; true for Yes.
    bool confirm(const QString &text, const QString &title = QStringLiteral("Pergunta!"));
};

// The prompt the program uses. Never null: until one is installed, a prompt
// that answers No and writes messages to the debug log is in place.
Prompt &prompt();
// Installs p (not owned); nullptr restores the fallback.
void setPrompt(Prompt *p);

// For tests: answers from a queue and records every text shown.
class ScriptedPrompt : public Prompt {
public:
    void message(const QString &text) override;
    Answer ask(const QString &text, const QString &title, Buttons buttons, Severity severity) override;

    std::optional<QString> askText(const QString &title, const QString &label, int maxLength) override;
    void answerNext(Answer a) { answers.push_back(a); }
    // The next text question's answer; std::nullopt is Cancel.
    void answerTextNext(std::optional<QString> t) { texts.push_back(std::move(t)); }
    QStringList messages;        // texts of message()
    QStringList questions;       // texts of ask()
    QStringList titles;
    std::deque<Answer> answers;  // consumed by ask(); empty -> No (or Ok for Ok-only boxes)
    std::deque<std::optional<QString>> texts;  // consumed by askText(); empty -> Cancel
    QStringList textQuestions;   // "title|label|maxLength" of askText()
    QString lastText() const;
};

// Installs a prompt for the lifetime of the guard.
class PromptGuard {
public:
    explicit PromptGuard(Prompt &p);
    ~PromptGuard();
    PromptGuard(const PromptGuard &) = delete;
    PromptGuard &operator=(const PromptGuard &) = delete;
private:
    Prompt *previous_;
};

} // namespace qrv

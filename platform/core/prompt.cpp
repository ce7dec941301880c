/*
 * Sends messages and questions to the prompt installed in one atomic pointer, or to a logging
 * fallback when there is none. PromptGuard swaps a prompt in for a scope, and ScriptedPrompt
 * answers from queues, so code that asks questions can run without a user.
 */
#include "core/prompt.h"

#include <QDebug>
#include <atomic>

namespace qrv {
namespace {

class FallbackPrompt : public Prompt {
public:
    void message(const QString &text) override { qInfo().noquote() << text; }
    Answer ask(const QString &text, const QString &, Buttons buttons, Severity) override
    {
        qInfo().noquote() << text;
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
};

FallbackPrompt g_fallback;
std::atomic<Prompt *> g_prompt{nullptr};

} // namespace

bool Prompt::confirm(const QString &text, const QString &title)
{
    return ask(text, title, Buttons::YesNo) == Answer::Yes;
}

std::optional<QString> Prompt::askText(const QString &, const QString &, int) { return std::nullopt; }

Prompt &prompt()
{
    // Loaded once, so the test and the use see the same pointer even if another thread installs a
    // prompt in between.
    Prompt *p = g_prompt.load();
    return p ? *p : g_fallback;
}

void setPrompt(Prompt *p) { g_prompt.store(p); }

void ScriptedPrompt::message(const QString &text) { messages << text; }

Answer ScriptedPrompt::ask(const QString &text, const QString &title, Buttons buttons, Severity)
{
    questions << text;
    titles << title;
    if (answers.empty())
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompt::askText(const QString &title, const QString &label, int maxLength)
{
    textQuestions << QStringLiteral("%1|%2|%3").arg(title, label).arg(maxLength);
    if (texts.empty())
        return std::nullopt;
    std::optional<QString> t = texts.front();
    texts.pop_front();
    // A limit of zero or less leaves the text whole; with 4, "abcdef" becomes "abcd".
    if (t && maxLength > 0)
        t = t->left(maxLength);
    return t;
}

QString ScriptedPrompt::lastText() const
{
    return messages.isEmpty() ? QString() : messages.last();
}

// The old pointer is saved before the new one goes in. Nested guards must end in reverse order, or
// the wrong prompt is left installed.
PromptGuard::PromptGuard(Prompt &p) : previous_(g_prompt.load()) { setPrompt(&p); }
PromptGuard::~PromptGuard() { setPrompt(previous_); }

} // namespace qrv

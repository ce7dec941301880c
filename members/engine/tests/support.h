#pragma once
// Shared pieces of the employees, term and attachment tests.
#include "app/engine/sessao.h"
#include "core/prompt.h"
#include "db/connection.h"
#include "tests/support/test_server.h"

#include <QByteArray>
#include <functional>
#include <memory>

namespace qrv::members::test {

// A workstation's own connection to the test server.
std::unique_ptr<db::Connection> estacao();
app::Sessao sessao(const QString &codStr = QStringLiteral("0042"));
// A small JPEG.
QByteArray jpeg();
// Rows of a table matching a condition (admin connection).
int conta(const QString &tabela, const QString &condicao = QStringLiteral("1"));

// A prompt that runs an action before answering each question.
class PromptComAcao : public ScriptedPrompt {
public:
    std::function<void(const QString &)> antes;
    Answer ask(const QString &text, const QString &title, Buttons buttons, Severity severity) override
    {
        if (antes)
            antes(text);
        return ScriptedPrompt::ask(text, title, buttons, severity);
    }
};

} // namespace qrv::members::test

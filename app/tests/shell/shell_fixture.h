#pragma once
// A logged-in session of one union on the test server, and the main window
// over it.
#include "app/dm/frmDM.h"
#include "app/forms/frmPrincipal.h"
#include "core/prompt.h"
#include "tests/support/test_server.h"
#include "app/pages/pagina_configuracoes.h"
#include "tests/support/test_app.h"

#include <QApplication>
#include <QtWidgets>
#include <gtest/gtest.h>
#include <memory>

#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace qrv::app::teste {

QApplication &guiApp();

inline const QString kUniao = QStringLiteral("0301");
inline const QString kSemPermissaoAba = QStringLiteral("Você não tem permissão para utilizar esta aba!");
inline const QString kSemPermissao = QStringLiteral("Você não tem permisssão para atualizar essas informações!");

// Rows of the union in every table the shell writes, as text: equal before
// and after an action that writes nothing.
QString retrato();
// The first column of the first row; the statement's :c is the union.
QVariant valor(const QString &sql);
// Log rows of the union with this data text.
int logs(const QString &dados);
// Statements as the administrator.
void exec(const QString &sql);

class Shell : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window, created now (after the session is set).
    TfPrincipal &janela();
    // Shows it (its first showing) and lets events run.
    TfPrincipal &mostra();

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfPrincipal> w;
    ScriptedPrompt avisos;
    PromptGuard guard{avisos};
};

} // namespace qrv::app::teste

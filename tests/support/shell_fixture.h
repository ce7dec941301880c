#pragma once
// A logged-in session of one union on the test server, and the main window
// over it.
#include "app/forms/frmPrincipal.h"
#include "app/pages/pagina_configuracoes.h"
#include "tests/support/dm_fixture.h"

#include <QtWidgets>
#include <memory>

namespace qrv::app::teste {

using qrv::test::filho;
using qrv::test::guiApp;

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
// Makes the page of that object name the current tab of the main window.
void vaiPara(TfPrincipal &jan, const char *pagina);

class Shell : public test::DmFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window, created now (after the session is set).
    TfPrincipal &janela();
    // Shows it (its first showing) and lets events run.
    TfPrincipal &mostra();

    std::unique_ptr<TfPrincipal> w;
    ScriptedPrompt &avisos = prompts;
};

} // namespace qrv::app::teste

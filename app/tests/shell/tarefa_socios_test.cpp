// The start-up task of the main window running the 'Sócios' page's
// delinquency recount on its own thread, against the real schema: stopped
// midway, left to its end, and cut by a lost link answered "Não".
#include "app/shell/tarefa_inicial.h"
#include "members/pages/pagina_socios.h"
#include "tests/support/test_app.h"
#include "tests/support/test_server.h"
#include "tests/support/uniao_gui_fixture.h"

#include <chrono>

using namespace qrv;
using namespace qrv::members;

namespace {

class TarefaTest : public qrv::members::test::UniaoGuiTest {
protected:
    // The data module's lists, opened as after the login.
    void abre() { dm->abreConsultas(); }
};

TEST_F(TarefaTest, StartUpRecountEndsPromptlyWhenStoppedAndIsRightWhenLeftToEnd)
{
    admin().execScript(QStringLiteral(
        "SET SESSION max_recursive_iterations = 100000;"
        "INSERT INTO DADOS (cod, nome, tipoSocio, status, associacao, inadimplente) "
        "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 30000) "
        "SELECT '%1', CONCAT('SOCIO ', k), k %% 3, 'A', DATE_SUB(CURDATE(), INTERVAL 5 MONTH), 7 FROM n;")
                           .arg(cod)
                           .replace(QStringLiteral("%%"), QStringLiteral("%")));
    abre();
    PaginaSocios pagina(ctx);
    pagina.registro().exibe();
    {
        app::TarefaInicial tarefa;
        tarefa.setJob(pagina.tarefaInicial());
        tarefa.inicia(*dm);
        ASSERT_TRUE(qrv::test::espera([&] { return conta(QStringLiteral(
                                                 "SELECT COUNT(*) FROM DADOS WHERE cod = :cod AND inadimplente = 0")) > 0; },
                                      10000));
        const auto inicio = std::chrono::steady_clock::now();
        tarefa.para();
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(1000));
        EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS WHERE cod = :cod AND tipoSocio = 0 AND inadimplente = 7")),
                  0) << "the walk was not stopped midway";
    }
    app::TarefaInicial tarefa;
    tarefa.setJob(pagina.tarefaInicial());
    tarefa.inicia(*dm);
    ASSERT_TRUE(qrv::test::espera([&] { return !tarefa.emExecucao(); }, 60000));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS WHERE cod = :cod AND tipoSocio = 0 AND inadimplente <> 0")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS WHERE cod = :cod AND tipoSocio <> 0 AND inadimplente <> 7")), 0);
    EXPECT_TRUE(avisos.messages.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = :cod")), 0);
}

} // namespace

namespace {

// Last in the program: it stops the test server and starts it again.
TEST_F(TarefaTest, ZLostLinkAnsweredNoEndsTheRecountAndClosesTheWindow)
{
    admin().execScript(QStringLiteral(
        "SET SESSION max_recursive_iterations = 100000;"
        "INSERT INTO DADOS (cod, nome, tipoSocio, status, associacao, inadimplente) "
        "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 30000) "
        "SELECT '%1', CONCAT('SOCIO ', k), 0, 'A', DATE_SUB(CURDATE(), INTERVAL 5 MONTH), 7 FROM n;")
                           .arg(cod));
    abre();
    PaginaSocios pagina(ctx);
    pagina.registro().exibe();
    bool fechou = false;
    dm->setTerminateAction([&] { fechou = true; });
    app::TarefaInicial tarefa;
    tarefa.setJob(pagina.tarefaInicial());
    tarefa.inicia(*dm);
    ASSERT_TRUE(qrv::test::espera(
        [&] { return conta(QStringLiteral("SELECT COUNT(*) FROM DADOS WHERE cod = :cod AND inadimplente = 0")) > 0; },
        10000));
    qrv::test::sharedServer().kill(); // and started again
    // The question comes to this thread; the scripted answer is "Não".
    EXPECT_TRUE(qrv::test::espera([&] { return !tarefa.emExecucao(); }, 20000));
    tarefa.para();
    EXPECT_FALSE(avisos.questions.isEmpty());
    EXPECT_TRUE(fechou);
    admin().disconnect();
    admin().connect();
}

} // namespace

// A receipt, an advance and a bill whose commit the link cut: the user hears
// whether it stands, and pressing again never makes a second one. And the
// locks of the cash book's daily work go through the union's keys.
#include "app/engine/gravacao.h"
#include "cashbook/engine/adiantamentos.h"
#include "cashbook/engine/baixas.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/notas.h"
#include "cashbook/engine/relatorio_fluxo.h"
#include "tests/support/corta_link.h"
#include "tests/support/livro_caixa_fixture.h"
#include "tests/support/test_server.h"
#include "tests/support/travas.h"

#include <algorithm>
#include <functional>

namespace qrv::cashbook::teste {
namespace {

using Corte = qrv::test::CortaLink::Corte;

// What a press of the button gave: stored, and what the user is told.
struct Resposta {
    bool gravado = false;
    QString texto; // the notice of a success, or the refusal
};

template <class T>
Resposta resposta(const Resultado<T> &r)
{
    return {r.ok(), r.ok() ? r.aviso() : r.mensagem()};
}

class UmaVez : public LivroCaixa {
protected:
    void SetUp() override
    {
        LivroCaixa::SetUp();
        sql(QStringLiteral("DELETE FROM Notas WHERE codStr = '0301'; DELETE FROM ProdutosN;"));
        poeSaldo(hoje.addDays(-2), hoje, reais("100.00"));
        pessoa = novaPessoa(QStringLiteral("JOSE DA SILVA"), QStringLiteral("123.456.789-09"));
        empresa = novaEmpresa(QStringLiteral("LOJA"));
        rele = std::make_unique<qrv::test::CortaLink>(qrv::test::sharedServer().appParams());
        estacao = std::make_unique<db::Connection>(QStringLiteral("estacao"));
        estacao->setParams(rele->params());
        estacao->setRecoverHandler([this](db::Connection &, const db::Error &) {
            ++perguntas;
            return true; // "Sim": reconnect
        });
        estacao->connect();
    }
    NovoRecibo recibo() const { return reciboDeDez(pessoa); }
    Adiantamento adiantamento() const { return adiantamentoDeDez(pessoa, 9); }
    // A bill of one item, ready to be registered in cash.
    CadastroNota nota()
    {
        const auto id = incluiItemNota(*conn, sessao, 0, {1, reais("10.00"), 3});
        EXPECT_TRUE(id) << id.mensagem().toStdString();
        CadastroNota n;
        n.idNota = id ? *id : 0;
        n.idEmpresa = empresa;
        n.pagamento = pagamento::dinheiro;
        n.data = hoje;
        n.valor = reais("10.00");
        n.nDoc = QStringLiteral("NF-9");
        return n;
    }

    int pessoa = 0, empresa = 0, perguntas = 0;
    std::unique_ptr<qrv::test::CortaLink> rele;
    std::unique_ptr<db::Connection> estacao;
};

TEST_F(UmaVez, AnActionWhoseCommitWasCutIsFoundOutAndPressingAgainNeverDoublesIt)
{
    struct Caso {
        const char *acao;
        std::function<Resposta()> aperta; // one press of the button
        QString linhas;                   // the rows the action writes
        QString salvo;                    // the notice when found stored
    };
    std::optional<CadastroNota> aberta;
    // What the pages hear of: an action found stored is announced like any
    // stored one (the balance panel and the lists read again), once.
    std::vector<QStringList> ouvidas;
    const auto escuta = estacao->alteracoes().ouve([&](const db::Alteracao &a) { ouvidas.push_back(a.tabelas); });
    const auto ouviu = [&](const QString &tabela) {
        return std::count_if(ouvidas.begin(), ouvidas.end(),
                             [&](const QStringList &t) { return t.contains(tabela, Qt::CaseInsensitive); });
    };
    const std::vector<Caso> casos = {
        {"recibo", [&] { return resposta(emiteRecibo(*estacao, sessao, recibo())); },
         QStringLiteral("Recibos WHERE codStr = '0301' AND tipo = 'S'"), QString::fromUtf8("O recibo Nº %1 foi salvo.")},
        {"adiantamento", [&] { return resposta(pagaAdiantamento(*estacao, sessao, adiantamento())); },
         QStringLiteral("Recibos WHERE codStr = '0301' AND tipo = 'Z'"), QString::fromUtf8("O recibo Nº %1 foi salvo.")},
        {"nota",
         [&] {
             if (!aberta)
                 aberta = nota();
             return resposta(cadastraNota(*estacao, sessao, *aberta));
         },
         QStringLiteral("Notas WHERE codStr = '0301' AND pagamento = 'D'"), QString::fromUtf8("A nota foi salva.")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.acao);
        const auto linhas = [&] { return conta(caso.linhas.section(QLatin1Char(' '), 0, 0), caso.linhas.section(QStringLiteral(" WHERE "), 1)); };
        const auto erros = [&] { return conta(QStringLiteral("Log"), QStringLiteral("codstr = '0301' AND acao = 'ERRO'")); };
        const long long antes = linhas();
        const Money caixa = saldo(hoje);
        const long long errosAntes = erros();

        // The server committed and answered; the answer was lost.
        aberta.reset();
        rele->arma(Corte::DepoisDaConfirmacao);
        ouvidas.clear();
        const Resposta salvo = caso.aperta();
        EXPECT_EQ(ouviu(caso.linhas.section(QLatin1Char(' '), 0, 0)), 1);
        EXPECT_EQ(ouviu(QStringLiteral("vCaixa")), 1);
        EXPECT_EQ(rele->cortes() % 2, 1);
        EXPECT_TRUE(salvo.gravado) << salvo.texto.toStdString();
        const QString numero = valor(QStringLiteral("SELECT LPAD(MAX(nRecibo), 6, '0') FROM Recibos WHERE codStr = '0301'")).toString();
        EXPECT_EQ(salvo.texto, caso.salvo.contains(QLatin1String("%1")) ? caso.salvo.arg(numero) : caso.salvo);
        EXPECT_EQ(linhas(), antes + 1);
        EXPECT_EQ(saldo(hoje), caixa - reais("10.00"));
        EXPECT_EQ(erros(), errosAntes) << "a stored action logged as an error";

        // The COMMIT never reached the server.
        aberta.reset();
        rele->arma(Corte::AntesDoCommit);
        ouvidas.clear();
        const Resposta perdido = caso.aperta();
        EXPECT_EQ(ouviu(QStringLiteral("vCaixa")), 0);
        EXPECT_FALSE(perdido.gravado);
        EXPECT_EQ(perdido.texto, app::nadaFoiGravado());
        EXPECT_EQ(linhas(), antes + 1);
        EXPECT_EQ(saldo(hoje), caixa - reais("10.00"));

        // Pressed again: one more, and only one.
        const Resposta outra = caso.aperta();
        EXPECT_TRUE(outra.gravado) << outra.texto.toStdString();
        EXPECT_TRUE(outra.texto.isEmpty());
        EXPECT_EQ(linhas(), antes + 2);
        EXPECT_EQ(saldo(hoje), caixa - reais("20.00"));
    }
    EXPECT_EQ(rele->cortes(), 6);
    EXPECT_EQ(perguntas, 6);
}

// A receipt that keeps losing its locks to another workstation is refused
// with the conflict's own message, not the failure's, and stores nothing:
// the union's balances held, or its counter (the lock wait then ends inside
// the counter function, which each run calls again).
TEST_F(UmaVez, AReceiptThatKeepsLosingItsLocksSaysAnotherWorkstationHeldThem)
{
    const QString travas[] = {
        QStringLiteral("SELECT id FROM vCaixa WHERE codstr = '0301' ORDER BY data LIMIT 1 FOR UPDATE"),
        QStringLiteral("SELECT reciboS FROM Config WHERE codstr = '0301' FOR UPDATE"),
    };
    conn->execScript(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    for (const QString &trava : travas) {
        SCOPED_TRACE(trava.toStdString());
        auto outra = novaConexao();
        db::Transaction segura(*outra);
        outra->select(trava);
        const unsigned numero = valor(QStringLiteral("SELECT reciboS FROM Config WHERE codstr = '0301'")).toUInt();
        const auto r = emiteRecibo(*conn, sessao, recibo());
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.mensagem(), db::Error(db::ErrorKind::Conflict, 1205, QString()).userMessage());
        EXPECT_EQ(valor(QStringLiteral("SELECT reciboS FROM Config WHERE codstr = '0301'")).toUInt(), numero);
        EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")), 0);
    }
    // The same workstation goes on once the rows are free.
    EXPECT_TRUE(emiteRecibo(*conn, sessao, recibo()).ok());
}

// Every locking statement of a cash receipt, of a settlement and of the
// cash-flow report goes through an index, the balance's through the
// union's key.
TEST_F(UmaVez, LocksOfReceiptsSettlementsAndTheReportGoThroughTheUnionsKeys)
{
    auto acumulado = recibo();
    acumulado.pagamento = pagamento::acumula;
    const auto planos = qrv::test::planosDasTravas(qrv::test::sharedServer().admin(), *conn, [&] {
        ASSERT_TRUE(emiteRecibo(*conn, sessao, recibo()));
        const auto a = emiteRecibo(*conn, sessao, acumulado);
        ASSERT_TRUE(a);
        Quitacao q;
        q.ids = {a->id};
        q.data = hoje;
        q.valor = reais("10.00");
        q.dinheiro = reais("10.00");
        ASSERT_TRUE(quitaRecibos(*conn, sessao, q));
        PedidoFluxo p;
        p.dia = hoje;
        (void)rodaFluxo(*conn, sessao, p);
    });
    bool viuSaldo = false;
    for (const auto &p : planos) {
        SCOPED_TRACE(p.sql.toStdString());
        for (const auto &passo : p.passos) {
            if (passo.tabela.isEmpty() || passo.tabela.startsWith(QLatin1Char('<')) || passo.tabela == QLatin1String("dias"))
                continue;
            EXPECT_NE(passo.tipo, QStringLiteral("ALL")) << passo.tabela.toStdString();
            if (passo.tabela == QLatin1String("vCaixa")) {
                viuSaldo = true;
                EXPECT_EQ(passo.chave, QStringLiteral("uq_vcaixa_day"));
            }
        }
    }
    EXPECT_TRUE(viuSaldo);
}

} // namespace
} // namespace qrv::cashbook::teste

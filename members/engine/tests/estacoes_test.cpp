// Many workstations at once on dues: payments beside the start-up and the
// lists' recounts of two unions, a link cut around a payment's commit, and
// the locks a payment takes.
#include "app/engine/gravacao.h"
#include "members/engine/inadimplencia.h"
#include "members/engine/pagamento.h"
#include "tests/support/corta_link.h"
#include "tests/support/travas.h"
#include "tests/support/uniao_fixture.h"

#include <atomic>
#include <mutex>
#include <thread>

using namespace qrv;
using namespace qrv::members;

namespace {

const QDate hoje = QDate::currentDate();

class EstacoesTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        UniaoTest::SetUp();
        for (int d = 1; d >= 0; --d)
            admin().exec(QStringLiteral("INSERT INTO vCaixa (codstr, data, caixa) VALUES (:c, :d, 100.00)"),
                         {{QStringLiteral("c"), cod}, {QStringLiteral("d"), hoje.addDays(-d)}});
    }
    PedidoPagamento pedido(std::uint64_t socio, int ano, int mes, std::int64_t centavos = 2500)
    {
        PedidoPagamento p;
        p.idSocio = socio;
        p.ano = ano;
        p.marcados[std::size_t(mes - 1)] = true;
        p.mensalidade = Money::fromCents(centavos);
        p.data = hoje;
        return p;
    }
    qlonglong linhasDe(std::uint64_t socio)
    {
        return admin()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE idSocio = :s AND deletado = 0"),
                    {{QStringLiteral("s"), socio}})
            .toLongLong();
    }
};

// Eight workstations pay dues of two unions while the start-up task and
// the lists recount both unions in a loop, right after the server came up
// again: every payment is stored, every recount ends, no lock conflict
// reaches anyone, and the flags end as the rule says.
TEST_F(EstacoesTest, PaymentsBesideRecountsOfTwoUnionsNeverMeetAConflict)
{
    const QString cod2 = QStringLiteral("%1").arg(cod.toInt() + 5000, 4, 10, QLatin1Char('0'));
    admin().exec(QStringLiteral("INSERT INTO Config (codstr, nome, meses, recibo, social) VALUES (:c, 'OUTRO', 2, 1, 30)"),
                 {{QStringLiteral("c"), cod2}});
    admin().exec(QStringLiteral("INSERT INTO vCaixa (codstr, data, caixa) VALUES (:c, :d, 0)"),
                 {{QStringLiteral("c"), cod2}, {QStringLiteral("d"), hoje}});
    const QString unioes[] = {cod, cod2};
    std::vector<std::uint64_t> socios[2];
    for (int u = 0; u < 2; ++u)
        for (int i = 0; i < 24; ++i) {
            socios[u].push_back(socio(i % 3 == 0 ? 2 : 0, 30, QStringLiteral("A"), unioes[u]));
            pagos(socios[u].back(), i % 5 * 5);
        }
    qrv::test::sharedServer().kill();

    constexpr int estacoes = 8, pagamentosPorEstacao = 12;
    std::atomic<bool> pagando{true};
    std::atomic<int> guardados{0}, recontagens{0};
    std::mutex m;
    QStringList erros;
    const auto erro = [&](const QString &onde, const QString &texto) {
        std::lock_guard l(m);
        erros << onde + QStringLiteral(": ") + texto;
    };
    std::vector<std::thread> ts;
    for (int e = 0; e < estacoes; ++e)
        ts.emplace_back([&, e] {
            auto c = conecta();
            const int u = e % 2;
            app::Sessao s = sessao;
            s.codStr = unioes[u];
            for (int k = 0; k < pagamentosPorEstacao; ++k) {
                // Each workstation pays its own months of the members.
                const std::uint64_t quem = socios[u][std::size_t((e / 2 * 5 + k) % 24)];
                try {
                    const auto r = cadastraPagamento(*c, s, pedido(quem, 2030 + e, k + 1));
                    if (r.ok())
                        ++guardados;
                    else
                        erro(QStringLiteral("pagamento"), r.mensagem());
                } catch (const db::Error &x) {
                    erro(QStringLiteral("pagamento"), x.userMessage());
                }
            }
        });
    const auto recontagem = [&](bool partida) {
        auto c = conecta();
        while (pagando.load())
            for (const QString &u : unioes) {
                try {
                    if (partida) {
                        std::atomic<bool> parar{false};
                        recalculaNaPartida(*c, u, 2, parar, 7);
                    } else {
                        atualizaInadimplentes(*c, u, 2);
                    }
                    ++recontagens;
                } catch (const db::Error &x) {
                    erro(partida ? QStringLiteral("partida") : QStringLiteral("listas"), x.userMessage());
                }
            }
    };
    std::thread partida([&] { recontagem(true); });
    std::thread listas([&] { recontagem(false); });
    for (auto &t : ts)
        t.join();
    pagando = false;
    partida.join();
    listas.join();

    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(guardados.load(), estacoes * pagamentosPorEstacao);
    EXPECT_GT(recontagens.load(), 2);
    for (int u = 0; u < 2; ++u)
        EXPECT_EQ(admin().scalar(QStringLiteral("SELECT recibo FROM Config WHERE codstr = :c"), {{QStringLiteral("c"), unioes[u]}})
                      .toInt(),
                  1 + estacoes / 2 * pagamentosPorEstacao);
    // After the last recount every flag is the rule's.
    auto c = conecta();
    for (int u = 0; u < 2; ++u) {
        atualizaInadimplentes(*c, unioes[u], 2);
        for (std::uint64_t id : socios[u]) {
            const Contagem n = contaMensalidades(*c, id);
            EXPECT_EQ(flag(id), regra(variante(Momento::ListasSituacao), n.tot, n.etot, 2)) << id;
        }
    }
}

// The start-up task's batch that fails does not end the walk: the other
// members are recounted and the failure then reaches the task's runner.
TEST_F(EstacoesTest, AFailedStartUpBatchLetsTheRestOfTheUnionBeRecounted)
{
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(socio(0, 10));
        pagos(ids.back(), 9);
        poeFlag(ids.back(), 0);
    }
    // The second member's row refuses the update (in every session).
    const QString nome = QStringLiteral("falha_partida_%1").arg(cod);
    gatilhos << nome;
    admin().execScript(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON DADOS FOR EACH ROW IF NEW.id = %2 THEN "
                                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha injetada'; END IF")
                           .arg(nome)
                           .arg(ids[1]));
    std::atomic<bool> parar{false};
    EXPECT_THROW(tarefaDaPartida(cod, 2)(*conn, parar), db::Error);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(flag(ids[i]), i == 1 ? 0 : 1) << i;
}

// A link cut around the commit of a payment: found stored (once, with its
// number said), or found not stored, and then paid once more.
TEST_F(EstacoesTest, APaymentWhoseCommitWasCutIsFoundOutAndNeverDoubled)
{
    qrv::test::CortaLink rele(qrv::test::sharedServer().appParams());
    db::Connection c(QStringLiteral("estacao"));
    c.setParams(rele.params());
    int perguntas = 0;
    c.setRecoverHandler([&](db::Connection &, const db::Error &) {
        ++perguntas;
        return true;
    });
    c.connect();
    const std::uint64_t membro = socio(0, 10);

    rele.arma(qrv::test::CortaLink::Corte::DepoisDaConfirmacao);
    const auto salvo = cadastraPagamento(c, sessao, pedido(membro, 2024, 3));
    EXPECT_EQ(rele.cortes(), 1);
    EXPECT_EQ(perguntas, 1);
    ASSERT_TRUE(salvo.ok()) << salvo.mensagem().toStdString();
    EXPECT_EQ(salvo->recibo, 1);
    EXPECT_EQ(salvo.aviso(), QString::fromUtf8("O recibo Nº 00001 foi salvo."));
    EXPECT_EQ(linhasDe(membro), 1);
    EXPECT_EQ(saldo(hoje), Money::fromCents(12500));

    rele.arma(qrv::test::CortaLink::Corte::AntesDoCommit);
    const auto perdido = cadastraPagamento(c, sessao, pedido(membro, 2024, 4));
    EXPECT_EQ(rele.cortes(), 2);
    ASSERT_FALSE(perdido.ok());
    EXPECT_EQ(perdido.mensagem(), app::nadaFoiGravado());
    EXPECT_EQ(linhasDe(membro), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT recibo FROM Config WHERE codstr = :cod")).toInt(), 2);

    // Pressed again: stored once, under the next number.
    const auto outra = cadastraPagamento(c, sessao, pedido(membro, 2024, 4));
    ASSERT_TRUE(outra.ok()) << outra.mensagem().toStdString();
    EXPECT_EQ(outra->recibo, 2);
    EXPECT_TRUE(outra.aviso().isEmpty());
    EXPECT_EQ(linhasDe(membro), 2);
    EXPECT_EQ(saldo(hoje), Money::fromCents(15000));
}

// Every locking statement of a cash payment and of both recounts goes
// through an index, never a scan of the table: the balance and the
// counters through the union's key, so two unions never lock each other's
// rows.
TEST_F(EstacoesTest, LocksOfAPaymentAndOfTheRecountsGoThroughTheUnionsKeys)
{
    const std::uint64_t membro = socio(0, 10);
    pagos(membro, 3);
    const auto planos = qrv::test::planosDasTravas(admin(), *conn, [&] {
        ASSERT_TRUE(cadastraPagamento(*conn, sessao, pedido(membro, 2024, 5)).ok());
        std::atomic<bool> parar{false};
        recalculaNaPartida(*conn, cod, 2, parar);
        atualizaInadimplentes(*conn, cod, 2);
    });
    // The counter functions lock the union's settings row the same way.
    std::vector<qrv::test::PlanoDeTrava> todos = planos;
    todos.push_back({QStringLiteral("SELECT recibo FROM Config WHERE codstr = '%1' FOR UPDATE").arg(cod), {}});
    const auto explica = [&](const QString &sql) {
        std::vector<qrv::test::PassoDoPlano> passos;
        const db::ResultSet e = conn->select(QStringLiteral("EXPLAIN ") + sql);
        for (const auto &linha : e.rows)
            passos.push_back({linha[2].toString(), linha[3].toString(), linha[5].toString()});
        return passos;
    };
    todos.back().passos = explica(todos.back().sql);

    bool viuSaldo = false;
    for (const auto &p : todos) {
        SCOPED_TRACE(p.sql.toStdString());
        for (const auto &passo : p.passos) {
            if (passo.tabela.isEmpty() || passo.tabela.startsWith(QLatin1Char('<')) || passo.tabela == QLatin1String("dias"))
                continue;
            EXPECT_NE(passo.tipo, QStringLiteral("ALL")) << passo.tabela.toStdString();
            EXPECT_NE(passo.tipo, QStringLiteral("index")) << passo.tabela.toStdString();
            EXPECT_FALSE(passo.chave.isEmpty()) << passo.tabela.toStdString();
            if (passo.tabela == QLatin1String("vCaixa")) {
                viuSaldo = true;
                EXPECT_EQ(passo.chave, QStringLiteral("uq_vcaixa_day"));
            }
            if (passo.tabela == QLatin1String("Config")) {
                EXPECT_EQ(passo.chave, QStringLiteral("uq_config_codstr"));
            }
        }
    }
    EXPECT_TRUE(viuSaldo);
    EXPECT_GE(planos.size(), 3u);
}

} // namespace

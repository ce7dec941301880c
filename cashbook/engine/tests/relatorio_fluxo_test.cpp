// The report's run: sums, the snap, the balance it writes, its texts and
// messages, the lock that keeps concurrent postings, the correction by hand.
#include "cashbook/engine/correcao_caixa.h"
#include "cashbook/engine/relatorio_fluxo.h"
#include "cashbook/engine/tests/registros.h"

#include "app/caixa/saldo_diario.h"
#include "db/transaction.h"

#include <QThread>
#include <atomic>
#include <thread>

using namespace qrv;
using namespace qrv::cashbook;
using namespace qrv::test;

namespace {

// Runs the cash-flow report on small sets of receipts, bills and daily balances and checks the
// balance it writes, the texts it prints and the rows it returns. A report starts from the balance
// of the day before its period, adds and subtracts what moved in cash, and stores the result on
// the period's last balance row. Each test uses union codes of its own, so rows from one do not
// enter another's sums. The concurrent tests give every thread its own connection and use the
// callback of rodaFluxo() to act in the middle of a run.
const QDate hoje = QDate::currentDate();
const QDate D = hoje.addDays(-5);

class RelatorioFluxoTest : public ::testing::Test {
protected:
    void SetUp() override { c = conecta(); }
    // Balance rows from D−2 to today, all at `valor`, D−1 at `anterior`.
    Registros uniao(const QString &cod, double anterior, double valor = 0)
    {
        Registros r(*c, cod);
        // Eight rows, from seven days ago to today. D−1 is the opening balance of a report on D,
        // so it has its own argument; the `valor` on D is what that report should overwrite, and
        // on later days it shows whether they were touched.
        for (QDate d = D.addDays(-2); d <= hoje; d = d.addDays(1))
            r.saldo(d, d == D.addDays(-1) ? anterior : valor);
        return r;
    }
    Resultado<RelatorioFluxo> diario(Registros &r, const QDate &dia = D)
    {
        PedidoFluxo p;
        p.dia = dia;
        return rodaFluxo(*c, r.sessao(), p);
    }
    std::unique_ptr<db::Connection> c;
};

TEST_F(RelatorioFluxoTest, DailyWriteBackSnapsBelowFiveCentavosAndLeavesLaterDays)
{
    // The differences are 0.03, 0.10 and 0.05. The first is dropped and the day closes at 1000.00;
    // the other two are kept, so exactly five centavos no longer snaps.
    const struct { double entrada, saida, esperado; } casos[] = {
        {100, 99.97, 1000}, {100, 99.90, 1000.10}, {100.05, 100, 1000.05}};
    int n = 200;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.saida);
        // A new union for each case, 201 to 203, so that the receipts of one case do not count in
        // the next.
        Registros r = uniao(QString::number(++n), 1000, 777);
        // The trailing underscore keeps the name from hiding the helper rs(), which is called
        // further down in this block.
        const qint64 rs_ = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
        const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
        r.recibo("E", 1, "D", 0, D, r.pessoa("Ana"), {{re, k.entrada}});
        r.recibo("S", 2, "D", 0, D, r.pessoa("Bia"), {{rs_, k.saida}});
        auto res = diario(r);
        ASSERT_TRUE(res) << res.mensagem().toStdString();
        EXPECT_EQ(r.saldoDe(D), rs(k.esperado));
        // The day after still has its 777: the report replaces the balance of its own day and does
        // not carry the difference forward, as a posting would.
        EXPECT_EQ(r.saldoDe(D.addDays(1)), rs(777));
        EXPECT_TRUE(res->avisos.isEmpty());
        EXPECT_EQ(res->memo14, QStringLiteral("R$ 1.000,00"));
        EXPECT_EQ(res->memo12, QStringLiteral("Data:") + D.toString(QStringLiteral("dd/MM/yyyy")));
    }
}

TEST_F(RelatorioFluxoTest, ASplitDayTakesTheCashPartForAReceiptAndForABill)
{
    for (const bool nota : {false, true}) {
        SCOPED_TRACE(nota);
        Registros r = uniao(nota ? QStringLiteral("0221") : QStringLiteral("0220"), 1000);
        const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Obra"));
        const qint64 conta = r.conta(QStringLiteral("111"));
        // 30 in cash, 50 by cheque and 20 through the account make up the 100. Only the 30 leaves
        // the box, hence 1000 − 30 = 970.
        const qint64 dv = r.divide(30, r.cheque(conta, 9), 50, conta, 20);
        if (nota)
            r.nota(QStringLiteral("NF"), "V", dv, D.addDays(-1), r.empresa(QStringLiteral("Loja")), {{rub, 100}}, D);
        else
            r.recibo("S", 1, "V", dv, D.addDays(-1), r.pessoa("Ana"), {{rub, 100}}, D);
        auto res = diario(r);
        ASSERT_TRUE(res);
        EXPECT_EQ(r.saldoDe(D), rs(970));
        EXPECT_EQ(res->memo15, QStringLiteral("R$ 970,00"));
        EXPECT_EQ(res->memo17, res->memo18);
        // The two totals must agree: the closing 970 plus the 100 spent is 1070, and so is the
        // opening 1000 plus the 70 not paid in cash.
        EXPECT_EQ(res->memo17, QStringLiteral("R$ 1.070,00"));
    }
}

TEST_F(RelatorioFluxoTest, AReceiptSettledTheNextDayLeavesBothDaysAsThePostingsMadeThem)
{
    // Accumulated on D−1 (no cash then), settled in cash on D: 40,00 left the
    // box on D and the postings say so; reports of both days agree.
    Registros r = uniao(QStringLiteral("0230"), 500, 460);
    // uniao() put 460 on D−2 as well. The report of D−1 opens with that row, so it is set to 500
    // here; otherwise that report would write 460 instead of 500.
    r.saldo(D.addDays(-2), 500);
    const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
    r.recibo("S", 1, "D", 0, D.addDays(-1), r.pessoa("Ana"), {{rub, 40}}, D);
    // The order counts: the report of D opens with the row of D−1 that this one writes. With no
    // cash moved D−1 stays at 500, and 500 − 40 gives the 460 of D.
    ASSERT_TRUE(diario(r, D.addDays(-1)));
    ASSERT_TRUE(diario(r, D));
    EXPECT_EQ(r.saldoDe(D.addDays(-1)), rs(500));
    EXPECT_EQ(r.saldoDe(D), rs(460));
}

TEST_F(RelatorioFluxoTest, AnEmptyDayCarriesThePreviousBalanceAndSaysSo)
{
    Registros r = uniao(QStringLiteral("0240"), 250, 400);
    auto res = diario(r);
    ASSERT_TRUE(res);
    // The 400 that stood on D is replaced by the opening 250, so a day without entries is still
    // written.
    EXPECT_EQ(r.saldoDe(D), rs(250));
    EXPECT_EQ(res->semLancamentos, QString::fromUtf8("Não há lançamentos neste dia!"));
}

TEST_F(RelatorioFluxoTest, MissingBalanceRowsWriteNothingAndPrintEmpty)
{
    Registros r = uniao(QStringLiteral("0250"), 250, 400);
    const qint64 rub = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    const QDate antes = D.addDays(-2);   // the first balance row: no day before it
    r.recibo("E", 1, "D", 0, antes, r.pessoa("Ana"), {{rub, 10}});
    auto res = diario(r, antes);
    ASSERT_TRUE(res);
    // The receipt of 10 is not added: without an opening balance there is no sum to store, so the
    // row keeps its 400 and memo15 prints that stored value, while the opening and the total stay
    // empty.
    EXPECT_EQ(r.saldoDe(antes), rs(400));
    EXPECT_EQ(res->avisos, QStringList{QString::fromUtf8("Não há saldo do Caixa em %1; nenhum saldo foi gravado.")
                                          .arg(antes.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")))});
    EXPECT_TRUE(res->memo14.isEmpty());
    EXPECT_TRUE(res->memo17.isEmpty());
    EXPECT_EQ(res->memo15, QStringLiteral("R$ 400,00"));
    // After the last row.
    r.recibo("E", 2, "D", 0, hoje.addDays(1), r.pessoa("Ana"), {{rub, 10}});
    // Here the opening balance exists, on today's row, but the reported day has no row of its own.
    // The run must warn and must not create one.
    res = diario(r, hoje.addDays(1));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->avisos.size(), 1);
    EXPECT_TRUE(res->memo15.isEmpty());
    EXPECT_FALSE(r.saldoDe(hoje.addDays(1)));
}

TEST_F(RelatorioFluxoTest, RefusalsChangeNothing)
{
    Registros r = uniao(QStringLiteral("0260"), 250, 400);
    const qint64 rub = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    r.recibo("E", 1, "D", 0, QDate(2017, 1, 5), r.pessoa("Ana"), {{rub, 10}});
    // A line left in the union's work table before any run. A refusal must come before that table
    // is cleared, so each case below still finds this one line.
    c->exec(QStringLiteral("INSERT INTO Fluxo (codStr, Caixa, ES, ID) VALUES ('0260', 'Caixa', 0, 1)"));
    const struct { bool mensal; QDate dia; int mes, ano; const char *msg; } casos[] = {
        {true, {}, 13, 2024, "Você escolheu relatório mensal... por favor informe um mês válido!"},
        {true, {}, 1, 2016, "Informe um ano válido referente ao mês do relatorio mensal!"},
        {false, {}, 0, 0, "Informe o dia do Fluxo de Caixa!"},
    };
    for (const auto &k : casos) {
        PedidoFluxo p;
        p.mensal = k.mensal;
        p.dia = k.dia;
        p.mes = k.mes;
        p.ano = k.ano;
        const auto res = rodaFluxo(*c, r.sessao(), p);
        EXPECT_EQ(res.mensagem(), QString::fromUtf8(k.msg));
        EXPECT_EQ(linhasFluxo(*c, r.cod()).size(), 1u);
    }
    PedidoFluxo p;
    p.mensal = true;
    p.mes = 1;
    p.ano = 2017;
    const auto res = rodaFluxo(*c, r.sessao(), p);
    ASSERT_TRUE(res);
    // Only the receipt of 5 January: had the run added to the line left over from before, there
    // would be two.
    EXPECT_EQ(res->linhas.size(), 1u);
    EXPECT_EQ(res->avisos.size(), 1);   // no balances that far back
    EXPECT_EQ(r.saldoDe(D.addDays(-1)), rs(250));
}

TEST_F(RelatorioFluxoTest, MonthlyJanuaryFromTheYearBeforeAndTheRunningMonth)
{
    Registros r(*c, QStringLiteral("0270"));
    // The opening balance of January is the last day of December, so the search must cross the
    // year: 2000 + 500 − 300 = 2200, written on 31 January. The rows of 1.00 around that day show
    // that no neighbour is changed.
    r.saldo(QDate(2023, 12, 31), 2000);
    r.saldo(QDate(2024, 1, 30), 1);
    r.saldo(QDate(2024, 1, 31), 1);
    r.saldo(QDate(2024, 2, 1), 1);
    const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    const qint64 rs_ = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
    r.recibo("E", 1, "D", 0, QDate(2024, 1, 2), r.pessoa("Ana"), {{re, 500}});
    r.recibo("S", 2, "D", 0, QDate(2024, 1, 31), r.pessoa("Bia"), {{rs_, 300}});
    PedidoFluxo p;
    p.mensal = true;
    p.mes = 1;
    p.ano = 2024;
    auto res = rodaFluxo(*c, r.sessao(), p);
    ASSERT_TRUE(res);
    EXPECT_EQ(r.saldoDe(QDate(2024, 1, 31)), rs(2200));
    EXPECT_EQ(r.saldoDe(QDate(2024, 1, 30)), rs(1));
    EXPECT_EQ(r.saldoDe(QDate(2024, 2, 1)), rs(1));
    EXPECT_EQ(res->memo12, QString::fromUtf8("Mês: 01/2024"));
    EXPECT_EQ(res->memo10, QString::fromUtf8("Relatório mensal do Fluxo de Caixa"));
    EXPECT_EQ(res->memo14, QStringLiteral("R$ 2.000,00"));
    EXPECT_EQ(res->memo15, QStringLiteral("R$ 2.200,00"));
    // Opening plus income, 2000 + 500, equals closing plus expenses, 2200 + 300.
    EXPECT_EQ(res->memo17, QStringLiteral("R$ 2.500,00"));
    EXPECT_EQ(res->memo18, QStringLiteral("R$ 2.500,00"));

    // This month, still running: its latest row takes the balance.
    Registros m(*c, QStringLiteral("0271"));
    // Using the day before the first keeps this valid on any date; on the first of a month the two
    // rows are simply yesterday's and today's. The opening 100 plus 20 gives 120, which replaces
    // the 5.
    const QDate inicio(hoje.year(), hoje.month(), 1);
    m.saldo(inicio.addDays(-1), 100);
    m.saldo(hoje, 5);
    m.recibo("E", 1, "D", 0, hoje, m.pessoa("Ana"), {{re, 20}});
    p.mes = hoje.month();
    p.ano = hoje.year();
    ASSERT_TRUE(rodaFluxo(*c, m.sessao(), p));
    EXPECT_EQ(m.saldoDe(hoje), rs(120));
}

TEST_F(RelatorioFluxoTest, APostingSentDuringTheRunAddsToTheWrittenBalance)
{
    Registros r = uniao(QStringLiteral("0280"), 1000, 1000);
    const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    r.recibo("E", 1, "D", 0, D, r.pessoa("Ana"), {{re, 10}});
    std::atomic<bool> feito = false;
    std::thread outro;
    PedidoFluxo p;
    p.dia = D;
    const auto res = rodaFluxo(*c, r.sessao(), p, [&] {
        // The posting runs in a thread because it has to wait for the report. Joining it inside
        // the callback would hang: the report waits for the callback to return and the posting for
        // the report to commit.
        outro = std::thread([&] {
            auto c2 = conecta();
            db::Transaction tx(*c2);
            app::lancaCaixa(*c2, r.cod(), QStringLiteral("C"), rs(50), D);
            tx.commit();
            feito = true;
        });
        // Long enough for the other thread to connect and reach the lock; if `feito` is already
        // set by then, the posting went through without queuing.
        QThread::msleep(300);
        EXPECT_FALSE(feito) << "the posting did not wait for the report";
    });
    // Joined before the first ASSERT, since a failed one returns at once and destroying a thread
    // that is still joinable ends the whole program.
    outro.join();
    ASSERT_TRUE(res);
    // The report writes 1000 + 10 = 1010 and the posting that waited then adds its 50. Had it gone
    // in before the write, the 50 would be lost from D. The next day got the posting alone, 1050.
    EXPECT_EQ(r.saldoDe(D), rs(1060));
    EXPECT_EQ(r.saldoDe(D.addDays(1)), rs(1050));
}

TEST_F(RelatorioFluxoTest, TwoWorkstationsReportingOneUnionEachPrintTheirOwnRows)
{
    Registros r = uniao(QStringLiteral("0290"), 0, 0);
    const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    r.recibo("E", 1, "D", 0, D, r.pessoa("Ana"), {{re, 10}});
    r.recibo("E", 2, "D", 0, D.addDays(3), r.pessoa("Bia"), {{re, 20}});
    r.recibo("E", 3, "D", 0, D.addDays(3), r.pessoa("Caio"), {{re, 30}});
    std::vector<std::size_t> tamanhos(2);
    std::vector<std::thread> ts;
    for (int i = 0; i < 2; ++i)
        ts.emplace_back([&, i] {
            auto ci = conecta();
            PedidoFluxo p;
            // Thread 0 reports D, with one receipt, and thread 1 reports D+3, with two, so i + 1
            // is the number of rows each must see.
            p.dia = D.addDays(3 * i);
            for (int k = 0; k < 5; ++k) {
                const auto res = rodaFluxo(*ci, r.sessao(), p);
                tamanhos[i] = res ? res->linhas.size() : 99;
                // Leaves at the first wrong count so that a later good round does not overwrite
                // it; 99 stands for a refused run.
                if (tamanhos[i] != std::size_t(i + 1))
                    return;
            }
        });
    for (auto &t : ts)
        t.join();
    EXPECT_EQ(tamanhos, (std::vector<std::size_t>{1, 2}));
}

TEST_F(RelatorioFluxoTest, UnionsReportingAtOnceNeverFail)
{
    constexpr int unioes = 4;
    std::vector<std::thread> ts;
    std::atomic<int> falhas = 0;
    for (int u = 0; u < unioes; ++u) {
        Registros r = uniao(QStringLiteral("03%1").arg(10 + u), 0, 0);
        const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
        for (int i = 0; i < 3; ++i)
            r.recibo("E", i, "D", 0, D, r.pessoa("Ana"), {{re, 10}});
        // `r` ends with this pass of the loop while the thread lives on, so the code is copied
        // into the closure and the session is built inside the thread.
        ts.emplace_back([&, cod = r.cod()] {
            auto ci = conecta();
            app::Sessao s;
            s.codStr = cod;
            PedidoFluxo p;
            p.dia = D;
            for (int k = 0; k < 15; ++k) {
                try {
                    const auto res = rodaFluxo(*ci, s, p);
                    if (!res || res->linhas.size() != 3)
                        ++falhas;
                } catch (const db::Error &e) {
                    // An exception that left the thread's function would terminate the program.
                    // Counting it lets all 60 runs finish, and the message on stderr tells a
                    // database error from a wrong row count.
                    ++falhas;
                    std::fprintf(stderr, "%s\n", e.what());
                }
            }
        });
    }
    for (auto &t : ts)
        t.join();
    EXPECT_EQ(falhas, 0);
}

// On a fresh session: the start, the block of locks and reads, the block of
// writes and read-back, the commit; the statements kept then, one trip
// each. The fiscal council's lines are read in the same block.
TEST_F(RelatorioFluxoTest, TheDaysReportTakesAFewRoundTrips)
{
    Registros r = uniao(QStringLiteral("0330"), 100, 100);
    const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    for (int i = 1; i <= 3; ++i)
        r.recibo("E", i, "D", 0, hoje, r.pessoa("Ana"), {{re, 10}});
    // A new connection, because `c` may already keep prepared statements and the first measurement
    // would then come out too low.
    auto sessao = conecta();
    const auto viagens = [&](bool assinaturas) {
        PedidoFluxo p;
        p.dia = hoje;
        p.assinaturas = assinaturas;
        const auto antes = sessao->roundTrips();
        const auto res = rodaFluxo(*sessao, r.sessao(), p);
        EXPECT_TRUE(res && res->linhas.size() == 3u);
        return sessao->roundTrips() - antes;
    };
    // The order of the four calls matters. The first run of each variant may spend two more trips
    // on statements not yet kept, and its repetition must do with four.
    EXPECT_LE(viagens(false), 6u);
    EXPECT_LE(viagens(false), 4u);
    EXPECT_LE(viagens(true), 6u);
    EXPECT_LE(viagens(true), 4u);
    // 100 + 3 × 10 is still 130 after four reports of one day: each starts again from yesterday's
    // row and not from the balance it wrote before.
    EXPECT_EQ(r.saldoDe(hoje), rs(130));
}

TEST_F(RelatorioFluxoTest, TextFormats)
{
    // transformaFloat() leaves the thousands ungrouped, while formataSaldo() groups them and puts
    // the minus sign before the currency, so the two cannot be exchanged in the printed texts.
    EXPECT_EQ(transformaFloat(rs(1200)), QStringLiteral("R$ 1200,00"));
    EXPECT_EQ(transformaFloat(rs(12.5)), QStringLiteral("R$ 12,50"));
    EXPECT_EQ(formataSaldo(rs(1234567.8)), QStringLiteral("R$ 1.234.567,80"));
    EXPECT_EQ(formataSaldo(rs(-0.5)), QStringLiteral("-R$ 0,50"));
    EXPECT_EQ(formataSaldo(rs(999)), QStringLiteral("R$ 999,00"));
}

// The correction by hand moves the day by what the user changed.
TEST_F(RelatorioFluxoTest, CorrectionKeepsAPostingMadeWhileTyping)
{
    Registros r = uniao(QStringLiteral("0300"), 321.12, 321.12);
    const Money mostrado = *saldoDoDia(*c, r.cod(), hoje);
    {
        auto c2 = conecta();
        app::lancaCaixa(*c2, r.cod(), QStringLiteral("C"), rs(50), hoje);
    }
    // The user saw 321.12 and typed 300, a change of −21.12. The row meanwhile stands at 371.12
    // after the posting, so it becomes 350.00 and the notice says so.
    auto res = corrigeCaixa(*c, r.sessao(), hoje, mostrado, rs(300));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->saldo, rs(350));
    EXPECT_EQ(res->aviso, QString::fromUtf8("O saldo de %1 mudou enquanto o valor era digitado; com a correção ele é R$ 350,00.")
                              .arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(r.saldoDe(hoje.addDays(-1)), rs(321.12));

    // The value shown is still the stored one, so there is no notice. Today's balance stays at
    // 350: a correction changes its own day and is not carried forward.
    res = corrigeCaixa(*c, r.sessao(), hoje.addDays(-1), rs(321.12), rs(300));
    ASSERT_TRUE(res);
    EXPECT_TRUE(res->aviso.isEmpty());
    EXPECT_EQ(r.saldoDe(hoje.addDays(-1)), rs(300));
    EXPECT_EQ(r.saldoDe(hoje), rs(350));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = '0300'")).toInt(), 0);

    // No balance row exists three days ahead, so there is nothing to correct and the call is
    // refused.
    EXPECT_FALSE(corrigeCaixa(*c, r.sessao(), hoje.addDays(3), rs(0), rs(1)));
}

// A union without balance rows has no first row for its reports to queue
// on: a second report run in the middle of the first must not mix its rows
// into the first one's.
TEST_F(RelatorioFluxoTest, TwoReportsOfAUnionWithoutBalanceRowsDoNotMix)
{
    Registros r(*c, QStringLiteral("0392"));
    c->exec(QStringLiteral("INSERT IGNORE INTO Config (codstr, nome, endereco, cep, municipio, cnpj, reciboS, reciboE, mesmo) "
                           "VALUES ('0392', 'STR NOVO', 'RUA B, 2', '85900-000', 'VALE', '12.345.678/0001-95', 1, 1, 0)"));
    const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    r.recibo("E", 1, "D", 0, D, r.pessoa("Ana"), {{re, 10}});
    PedidoFluxo p;
    p.dia = D;
    std::atomic<bool> outroFeito = false;
    std::thread outro;
    // 99 means the second report did not get as far as a result, 98 that it was refused.
    std::size_t nOutro = 99;
    const auto res = rodaFluxo(*c, r.sessao(), p, [&] {
        // Guards against the callback being called again in the same run: assigning to a thread
        // that is still joinable terminates the program.
        if (outro.joinable())
            return;
        outro = std::thread([&] {
            auto c2 = conecta();
            const auto o = rodaFluxo(*c2, r.sessao(), p);
            nOutro = o ? o->linhas.size() : 98;
            outroFeito = true;
        });
        // Waits at most 30 × 50 ms. If the second report is queued behind this one, it cannot
        // finish until the callback returns, so the wait has to end by itself.
        for (int i = 0; i < 30 && !outroFeito; ++i)
            QThread::msleep(50);
    });
    outro.join();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->linhas.size(), 1u);
    EXPECT_EQ(nOutro, 1u);
    // Both runs return one row and one row remains in the table; two would mean that the lines of
    // both reports were left together.
    EXPECT_EQ(linhasFluxo(*c, r.cod()).size(), 1u);
}

} // namespace

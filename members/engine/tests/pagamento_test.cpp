// Dues payments against the real schema: rows, number, cash, log and flag
// together or not at all.
#include "members/engine/pagamento.h"
#include "tests/support/uniao_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

using namespace qrv;
using namespace qrv::members;

namespace {

// Taken once when the program starts, so requests and expected balances keep one date through the
// whole run. The balance-row test also compares it with the server's CURDATE(), so both clocks
// must be on the same day.
const QDate hoje = QDate::currentDate();

// Month numbers start at 1 and the marks at 0, so {3, 4} sets m[2] and m[3]. Nothing checks the
// range here: callers must pass 1 to 12. An empty list gives a request with no month marked.
MesesMarcados meses(std::initializer_list<int> ms)
{
    MesesMarcados m{};
    for (int x : ms)
        m[std::size_t(x - 1)] = true;
    return m;
}

// Each test starts with one member, no payments and a cash balance of 100.00 on four consecutive
// days. The builders only prepare a request, which paga() or cadastraPagamento() then stores;
// linhas() and estado() read the result back as text, so one comparison covers many columns.
class PagamentoTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        UniaoTest::SetUp();
        membro = socio(0, 10);
        // vCaixa holds a running balance per day, not movements. With 100.00 on each day from
        // three days ago to today, a payment of 60.00 dated yesterday must give 100, 100, 160,
        // 160.
        for (int d = 3; d >= 0; --d)
            admin().exec(QStringLiteral("INSERT INTO vCaixa (codstr, data, caixa) VALUES (:c, :d, 100.00)"),
                         {{QStringLiteral("c"), cod}, {QStringLiteral("d"), hoje.addDays(-d)}});
    }
    // The amount is per month, so two months at 30.00 make a receipt of 60.00. The text must parse
    // as a decimal with a point, because the result is dereferenced unchecked. The parameter hides
    // the valor() query helper inside this method.
    PedidoPagamento meses2024(std::initializer_list<int> ms, const char *valor = "30.00")
    {
        PedidoPagamento p;
        p.idSocio = membro;
        p.ano = 2024;
        p.marcados = meses(ms);
        p.mensalidade = *Money::fromDecimalText(QLatin1String(valor));
        // Yesterday rather than today, so a test can see that the balance moves from the payment's
        // date on and not before it.
        p.data = hoje.addDays(-1);
        return p;
    }
    // Here the amount is the whole receipt's, to be shared among the months. Calling this also
    // writes to the database: it turns PagManual on for the union and leaves it on, because an
    // interval request is refused while the setting is off. Build such requests only after the
    // months-mode part of a test.
    PedidoPagamento intervalo(int m1, int a1, int m2, int a2, const char *total)
    {
        admin().exec(QStringLiteral("UPDATE Config SET PagManual = 1 WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
        PedidoPagamento p;
        p.idSocio = membro;
        p.modoIntervalo = true;
        p.mesInicial = m1;
        p.anoInicial = a1;
        p.mesFinal = m2;
        p.anoFinal = a2;
        p.total = *Money::fromDecimalText(QLatin1String(total));
        p.data = hoje;
        return p;
    }
    // For payments that must succeed. A refusal is recorded as a test failure with its message,
    // and an empty PagamentoGravado lets the test go on; a db::Error still passes through to the
    // caller.
    PagamentoGravado paga(const PedidoPagamento &p, db::Connection *c = nullptr)
    {
        const auto r = cadastraPagamento(c ? *c : *conn, sessao, p);
        EXPECT_TRUE(r.ok()) << r.mensagem().toStdString();
        return r.ok() ? *r : PagamentoGravado{};
    }
    // One entry per row not marked deleted, oldest month first, such as "2024/3=30.00 T60.00 M0 R0
    // #1": month's value, receipt total, mode, correction mark, receipt number. No rows give an
    // empty text. CONCAT yields NULL if one column is NULL and GROUP_CONCAT skips it, so such a
    // row would be missing from the text.
    QString linhas()
    {
        return admin()
            .scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ano, '/', mes, '=', valor, ' T', Total, ' M', PagManual, "
                                   "' R', retificador, ' #', agrupador) ORDER BY ano, mes SEPARATOR '; ') "
                                   "FROM FINANCEIRO WHERE idSocio = :id AND deletado = 0"),
                    {{QStringLiteral("id"), membro}})
            .toString();
    }
    // What a refused or failed payment must leave as it was.
    QString estado()
    {
        // Rows, next receipt number, sum of the daily balances and number of log entries, joined
        // by bars. The member's flag is not part of it, so a test that cares about the flag checks
        // it separately.
        return linhas() + QLatin1Char('|') + valor(QStringLiteral("SELECT recibo FROM Config WHERE codstr = :cod")).toString() +
               QLatin1Char('|') + valor(QStringLiteral("SELECT SUM(caixa) FROM vCaixa WHERE codstr = :cod")).toString() +
               QLatin1Char('|') + valor(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = :cod")).toString();
    }
    std::uint64_t membro = 0;
};

TEST_F(PagamentoTest, MonthsModeStoresRowsNumberCashLogAndTexts)
{
    const PagamentoGravado g = paga(meses2024({3, 4}));
    // Each row repeats the receipt's total of 60.00 beside its own 30.00, and the shared number
    // after # ties the two rows together.
    EXPECT_EQ(linhas(), QStringLiteral("2024/3=30.00 T60.00 M0 R0 #1; 2024/4=30.00 T60.00 M0 R0 #1"));
    EXPECT_EQ(g.recibo, 1);
    // Config.recibo holds the next number to give out: the payment took 1 and left 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT recibo FROM Config WHERE codstr = :cod")).toInt(), 2);
    EXPECT_EQ(saldo(hoje.addDays(-2)), Money::fromReais(100));
    EXPECT_EQ(saldo(hoje.addDays(-1)), Money::fromReais(160));
    EXPECT_EQ(saldo(hoje), Money::fromReais(160));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(acao, '/', modulo, '/', dados, '/', `user`) FROM Log WHERE codstr = :cod"))
                  .toString(),
              QStringLiteral("Cadastrou/Mensalidades/Recibo: 1/7"));
    EXPECT_EQ(g.listaMeses, QString::fromUtf8("Março Abril de 2024"));
    EXPECT_EQ(g.formaCurta, QStringLiteral("De 03 ate 04/2024"));
    EXPECT_EQ(g.total, Money::fromReais(60));
    // The union has no other payments, so its highest row id must be that of the last month
    // stored.
    EXPECT_EQ(g.ultimoId, valor(QStringLiteral("SELECT MAX(id) FROM FINANCEIRO WHERE str = :cod")).toULongLong());
    EXPECT_EQ(flag(membro), 0); // 2 paid of 10 expected
}

TEST_F(PagamentoTest, IntervalRowsShareTheTotalToTheCent)
{
    // November to February crosses the year and counts four months: 100.00 / 4 = 25.00 each.
    const PagamentoGravado g = paga(intervalo(11, 2023, 2, 2024, "100.00"));
    EXPECT_EQ(linhas(), QStringLiteral("2023/11=25.00 T100.00 M1 R0 #1; 2023/12=25.00 T100.00 M1 R0 #1; "
                                       "2024/1=25.00 T100.00 M1 R0 #1; 2024/2=25.00 T100.00 M1 R0 #1"));
    // The modes word the period differently: months mode pads the month and writes "ate", as in
    // "De 03 ate 04/2024", while an interval leaves the month unpadded, writes "até" and names
    // both years. An interval uses this same text for the list of months.
    EXPECT_EQ(g.formaCurta, QString::fromUtf8("De 11/2023 até 2/2024"));
    EXPECT_EQ(g.listaMeses, g.formaCurta);
    // 100.00 does not divide by three: two rows get 33.33 and the last takes the rest, 100.00 -
    // 66.66 = 33.34, so the rows still add up to the total.
    paga(intervalo(3, 2024, 5, 2024, "100.00"));
    EXPECT_EQ(admin().scalar(QStringLiteral("SELECT GROUP_CONCAT(valor ORDER BY mes) FROM FINANCEIRO "
                                            "WHERE idSocio = :id AND agrupador = 2"),
                             {{QStringLiteral("id"), membro}}).toString(),
              QStringLiteral("33.33,33.33,33.34"));
}

TEST_F(PagamentoTest, RefusalsLeaveRowsNumberCashAndLog)
{
    // June is paid first so that the case with May and June has something to collide with. The
    // snapshot comes after it, and one snapshot serves all the cases because none of them may
    // write.
    paga(meses2024({6}));
    const QString antes = estado();
    // All the requests are built before the first is tried. The case with no month marked asks for
    // no printing, since a printed receipt with a total of 0 has a refusal of its own. For {5, 6}
    // the message names June, the paid month, and not May.
    const struct {
        PedidoPagamento p;
        const char *mensagem;
    } casos[] = {
        {meses2024({7}, "0.00"), "O valor total do recibo não pode ser 0 (zero)!"},
        {[&] { auto p = meses2024({7}); p.forma = Forma::Transferencia; return p; }(),
         "Você deve especificar uma Conta quando a opção é Transferência/Depósito! (As contas são cadastradas no menu "
         "FLUXO DE CAIXA)"},
        {[&] {
             // Another union's account.
             auto p = meses2024({7});
             p.forma = Forma::Transferencia;
             // The account exists, but under union 9998, and the answer must be the same as for no
             // account at all: an id alone is not enough, it has to belong to the paying union.
             p.conta = admin()
                           .exec(QStringLiteral("INSERT INTO Contas (conta, codStr) VALUES ('1234-5', '9998')"))
                           .insertId;
             return p;
         }(),
         "Você deve especificar uma Conta quando a opção é Transferência/Depósito! (As contas são cadastradas no menu "
         "FLUXO DE CAIXA)"},
        {meses2024({5, 6}), "O mês de Junho já foi pago no ano informado!"},
        {[&] { auto p = meses2024({}); p.vias = Vias::NaoImprimir; return p; }(), "Marque ao menos um mês para pagar!"},
        {[&] { auto p = meses2024({7}); p.modoIntervalo = true; return p; }(),
         "A forma de lançamento das mensalidades foi alterada nas configurações. Entre novamente na aba Mensalidades e "
         "refaça o lançamento; nada foi gravado."},
        {[&] { auto p = meses2024({7}); p.idSocio = 0; return p; }(), "Selecione um sócio primeiro!"},
    };
    for (const auto &c : casos) {
        const auto r = cadastraPagamento(*conn, sessao, c.p);
        // The exact text is compared, so a request refused for a different reason than the
        // intended one fails the test too.
        EXPECT_EQ(r.mensagem(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(estado(), antes);
    }
    admin().exec(QStringLiteral("DELETE FROM Contas WHERE codStr = '9998'"));
    // The interval mode's own refusals.
    const struct {
        PedidoPagamento p;
        const char *mensagem;
    } intervalos[] = {
        {intervalo(5, 2024, 7, 2024, "90.00"), "Existem meses pagos nesse intervalo!"},
        {intervalo(3, 2024, 1, 2024, "90.00"), "O mês final não pode ser anterior ao mês inicial!"},
        {intervalo(3, 2024, 4, 2024, "0.00"), "O valor total do recibo não pode ser 0 (zero)!"},
    };
    // Building these requests turned PagManual on, so this loop has to follow the first one, where
    // an interval request must be refused because the setting is off. The old snapshot still
    // holds, as estado() reads only the number from Config. May to July is refused for June alone.
    for (const auto &c : intervalos) {
        EXPECT_EQ(cadastraPagamento(*conn, sessao, c.p).mensagem(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(estado(), antes);
    }
}

TEST_F(PagamentoTest, CorrectionEntryLeavesTheCashAlone)
{
    // A total of 0 is refused when the receipt is printed, but accepted without printing: the
    // entry is then stored as a correction (R1), which still takes a receipt number.
    auto p = meses2024({1}, "0.00");
    p.vias = Vias::NaoImprimir;
    const Money antes = saldo(hoje);
    const PagamentoGravado g = paga(p);
    EXPECT_EQ(g.retificador, 1);
    EXPECT_EQ(linhas(), QStringLiteral("2024/1=0.00 T0.00 M0 R1 #1"));
    EXPECT_EQ(saldo(hoje), antes);
    // With the box on it is an ordinary entry that moves the cash.
    p = meses2024({2});
    p.vias = Vias::NaoImprimir;
    // Not printing does not by itself make a correction; this box decides. With it on, the 30.00
    // dated yesterday also raises today's balance.
    p.atualizaSaldoCaixa = true;
    EXPECT_EQ(paga(p).retificador, 0);
    EXPECT_EQ(saldo(hoje), antes + Money::fromReais(30));
}

TEST_F(PagamentoTest, FailureAtTheThirdRowStoresNothing)
{
    const QString antes = estado();
    // Four months need four rows, so the failure strikes when two are already written and the
    // transaction has something to undo.
    falhaNaLinha(QStringLiteral("FINANCEIRO"), QStringLiteral("INSERT"), 3);
    // A database failure is thrown as db::Error, whereas a refusal comes back in the result with a
    // message.
    EXPECT_THROW((void)cadastraPagamento(*conn, sessao, meses2024({1, 2, 3, 4})), db::Error);
    EXPECT_EQ(estado(), antes);
    // A stored payment leaves this member's flag at 0, as the first test shows; 5 means the failed
    // one did not change it.
    EXPECT_EQ(flag(membro), 5);
}

TEST_F(PagamentoTest, EightWorkstationsGetDistinctConsecutiveNumbers)
{
    constexpr int n = 8;
    std::vector<std::uint64_t> socios;
    std::vector<std::unique_ptr<db::Connection>> conexoes;
    // One connection per thread, since a transaction belongs to its connection. Members,
    // connections and result slots all exist before the first thread starts, so the threads share
    // the vectors without a lock: each one touches only its own index.
    for (int i = 0; i < n; ++i) {
        socios.push_back(socio(0));
        conexoes.push_back(conecta());
    }
    std::vector<int> numeros(n);
    std::atomic<int> falhas{0};
    {
        std::vector<std::thread> ts;
        for (int i = 0; i < n; ++i)
            ts.emplace_back([&, i] {
                PedidoPagamento p;
                p.idSocio = socios[std::size_t(i)];
                p.ano = 2024;
                p.marcados = meses({1, 2, 3});
                // A different amount per thread, 10.01 to 10.08, so a balance update lost between
                // two payments shows in the final sum.
                p.mensalidade = Money::fromCents(1001 + i);
                p.data = hoje;
                // An exception that leaves a thread's function ends the whole program, so it is
                // caught here and counted.
                try {
                    const auto r = cadastraPagamento(*conexoes[std::size_t(i)], sessao, p);
                    // A refusal is stored as -1, which then turns up in the set of numbers and
                    // fails the comparison.
                    numeros[std::size_t(i)] = r.ok() ? r->recibo : -1;
                } catch (const db::Error &) {
                    ++falhas;
                }
            });
        for (auto &t : ts)
            t.join();
    }
    EXPECT_EQ(falhas.load(), 0);
    // A set drops duplicates, so equality with 1 to 8 proves that no number was given twice and
    // none was skipped.
    EXPECT_EQ(std::set<int>(numeros.begin(), numeros.end()), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    Money soma;
    for (int i = 0; i < n; ++i)
        soma += Money::fromCents(1001 + i) * 3;
    // The amounts add up to 80.36 for one month and 241.08 for three, so today's balance must be
    // 341.08.
    EXPECT_EQ(saldo(hoje), Money::fromReais(100) + soma);
}

TEST_F(PagamentoTest, TwoWorkstationsPayingTheSameMonthStoreItOnce)
{
    // Another workstation holds the member while both payments start, so
    // each has read the settings and waits on the member's row: the one
    // that gets it second must see the month the first one stored.
    auto bloqueio = conecta();
    bloqueio->exec(QStringLiteral("START TRANSACTION"));
    // FOR UPDATE keeps the member's row locked until this connection commits, which is what makes
    // the payments below wait.
    bloqueio->select(QStringLiteral("SELECT id FROM DADOS WHERE id = :id FOR UPDATE"), {{QStringLiteral("id"), membro}});
    constexpr int n = 3;
    std::vector<std::unique_ptr<db::Connection>> conexoes;
    for (int i = 0; i < n; ++i)
        conexoes.push_back(conecta());
    std::vector<QString> respostas(n);
    std::vector<std::thread> ts;
    for (int i = 0; i < n; ++i)
        ts.emplace_back([&, i] {
            const auto r = cadastraPagamento(*conexoes[std::size_t(i)], sessao, meses2024({1}));
            respostas[std::size_t(i)] = r.ok() ? QStringLiteral("ok") : r.mensagem();
        });
    // Time for all the threads to reach the lock before it is released; they must be waiting
    // together for the test to mean anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    bloqueio->exec(QStringLiteral("COMMIT"));
    for (auto &t : ts)
        t.join();
    // Which thread wins is not fixed, so the answers are counted rather than compared by position:
    // with three payments, one "ok" and two refusals.
    EXPECT_EQ(std::count(respostas.begin(), respostas.end(), QStringLiteral("ok")), 1);
    EXPECT_EQ(std::count(respostas.begin(), respostas.end(),
                         QString::fromUtf8("O mês de Janeiro já foi pago no ano informado!")),
              n - 1);
    EXPECT_EQ(linhas(), QStringLiteral("2024/1=30.00 T30.00 M0 R0 #1"));
    EXPECT_EQ(saldo(hoje.addDays(-1)), Money::fromReais(130));
}

TEST_F(PagamentoTest, EditKeepsTheNumberAndPostsTheDifference)
{
    paga(meses2024({3, 4}));
    // One month is enough to find the receipt: asking for April brings both rows and marks March
    // as well.
    const auto rc = carregaRecibo(*conn, membro, 2024, 4);
    ASSERT_TRUE(rc);
    EXPECT_EQ(rc->recibo, 1);
    EXPECT_EQ(rc->linhas, 2);
    EXPECT_EQ(rc->marcados, meses({3, 4}));
    EXPECT_EQ(perguntaEdicao(rc->recibo),
              QString::fromUtf8("Você esta editando o recibo 00001 deseja salvar todas as informações modificadas?"));
    auto p = meses2024({3, 4, 5});
    p.data = rc->data;
    // A receipt number here makes the request an edit of that receipt instead of a new payment.
    // The count of rows seen when it was loaded goes with it.
    p.reciboEditado = rc->recibo;
    p.linhasCarregadas = rc->linhas;
    const PagamentoGravado g = paga(p);
    EXPECT_EQ(g.recibo, 1);
    EXPECT_TRUE(g.editado);
    EXPECT_EQ(linhas(), QStringLiteral("2024/3=30.00 T90.00 M0 R0 #1; 2024/4=30.00 T90.00 M0 R0 #1; "
                                       "2024/5=30.00 T90.00 M0 R0 #1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT recibo FROM Config WHERE codstr = :cod")).toInt(), 2);
    // Only the difference is posted: 100 + 60 from the first payment + 30 for May = 190, not 100 +
    // 60 + 90.
    EXPECT_EQ(saldo(hoje), Money::fromReais(190));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(acao, '/', dados) FROM Log WHERE codstr = :cod ORDER BY id DESC LIMIT 1"))
                  .toString(),
              QStringLiteral("Alterou/Recibo: 1"));

    // Deleted meanwhile at another workstation: refused, nothing revived.
    admin().exec(QStringLiteral("UPDATE FINANCEIRO SET deletado = 1 WHERE idSocio = :id"), {{QStringLiteral("id"), membro}});
    const QString antes = estado();
    // The edit left three rows, so the count is brought up to date; the deletion is then the only
    // thing that no longer agrees with the request.
    p.linhasCarregadas = 3;
    const auto r = cadastraPagamento(*conn, sessao, p);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod AND deletado = 0")), 0);
}

// The balance rows the payment's block carries and moves: a union without
// rows gets today's; days missing since the latest row get its balance
// first; an edit that changes the date takes the old amount out from the
// old date on and puts the new one in from the new date on.
TEST_F(PagamentoTest, ThePostingCarriesTheBalanceStartsItAndMovesAnEditedDate)
{
    // Gives each balance as days ago = amount, oldest first: "1=60.00,0=70.00" means 60.00
    // yesterday and 70.00 today.
    const auto saldos = [&] {
        return valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DATEDIFF(CURDATE(), data), '=', caixa) ORDER BY data) "
                                    "FROM vCaixa WHERE codstr = :cod"))
            .toString();
    };
    admin().exec(QStringLiteral("DELETE FROM vCaixa WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
    auto p = meses2024({1});
    p.data = hoje;
    paga(p);
    EXPECT_EQ(saldos(), QStringLiteral("0=30.00"));

    // Moves the only balance row two days back, which leaves yesterday and today without one.
    admin().exec(QStringLiteral("UPDATE vCaixa SET data = CURDATE() - INTERVAL 2 DAY WHERE codstr = :c"),
                 {{QStringLiteral("c"), cod}});
    p = meses2024({2});
    p.data = hoje.addDays(-1);
    const PagamentoGravado g = paga(p);
    // Both missing days first receive the latest balance, 30.00; the payment dated yesterday then
    // adds 30.00 to each of them.
    EXPECT_EQ(saldos(), QStringLiteral("2=30.00,1=60.00,0=60.00"));

    p.data = hoje;
    p.reciboEditado = g.recibo;
    p.linhasCarregadas = 1;
    p.mensalidade = Money::fromReais(40);
    paga(p);
    // Taking the old 30.00 out from yesterday on gives 30 and 30; putting the new 40.00 in from
    // today on gives 30 and 70.
    EXPECT_EQ(saldos(), QStringLiteral("2=30.00,1=30.00,0=70.00"));
    EXPECT_EQ(linhas(), QStringLiteral("2024/1=30.00 T30.00 M0 R0 #1; 2024/2=40.00 T40.00 M0 R0 #2"));
}

// A payment that prints brings what its receipt prints, read with the
// member's lock (the federation's logo when the union uses it); one that
// does not print reads none of it.
TEST_F(PagamentoTest, APaymentThatPrintsBringsItsReceiptsData)
{
    admin().exec(QStringLiteral("UPDATE Config SET logo = 'FEDERAL' WHERE codstr = '9999'"));
    // The two logos differ so the result tells which row was read: with usaTarvenna on it must
    // come from 9999, not from the union's own row.
    admin().exec(QStringLiteral("UPDATE Config SET usaTarvenna = 1, logo = 'PROPRIO' WHERE codstr = :c"),
                 {{QStringLiteral("c"), cod}});
    const PagamentoGravado g = paga(meses2024({1}));
    ASSERT_TRUE(g.impressao);
    EXPECT_EQ(g.impressao->nome, valor(QStringLiteral("SELECT nome FROM DADOS WHERE id = %1").arg(membro)).toString());
    EXPECT_EQ(g.impressao->sindicato, valor(QStringLiteral("SELECT nome FROM Config WHERE codstr = :cod")).toString());
    EXPECT_EQ(g.impressao->logo, QByteArray("FEDERAL"));
    auto semImprimir = meses2024({2});
    semImprimir.vias = Vias::NaoImprimir;
    // Keeps this an ordinary entry instead of a correction, so the missing receipt data can only
    // come from not printing.
    semImprimir.atualizaSaldoCaixa = true;
    EXPECT_FALSE(paga(semImprimir).impressao);
}

TEST_F(PagamentoTest, StatementsDoNotGrowWithTheMonths)
{
    std::atomic<int> n{0};
    // The hook is set on the class, not on one connection, and only its calls with true are
    // counted. It holds a reference to n, so it must be cleared before the test ends.
    db::Connection::setBusyHook([&](bool antes) { if (antes) ++n; });
    paga(meses2024({1}));
    const int um = n.exchange(0);
    auto p = meses2024({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // January 2024 is already paid, and a refused payment would run fewer statements and spoil the
    // comparison.
    p.ano = 2025;
    paga(p);
    const int doze = n.load();
    db::Connection::setBusyHook({});
    EXPECT_EQ(um, doze);
    EXPECT_LT(doze, 20);
}

TEST_F(PagamentoTest, DiscountedValueAndGrid)
{
    EXPECT_EQ(valorComDesconto(Money::fromReais(50), QStringLiteral("10.00")), Money::fromReais(45));
    // 33.33 less 12.5% is 29.16375, which becomes 29.16.
    EXPECT_EQ(valorComDesconto(Money::fromCents(3333), QStringLiteral("12.50")), Money::fromCents(2916));
    const std::vector<Mensalidade> ms = {{1, 2019, 1, Money::fromReais(25)}, {2, 2021, 5, Money::fromReais(25)},
                                         {3, 2024, 12, Money::fromReais(25)}};
    // One line per year that has payments, with no filler for 2020, 2022 or 2023. Cells count from
    // 0, so May is celulas[4]; an unpaid month stays empty, and with true a paid one shows PAGO
    // instead of its value.
    const auto g = gradeMensalidades(ms, false);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1].ano, 2021);
    EXPECT_EQ(g[1].celulas[4], Money::fromReais(25).toDisplay());
    EXPECT_TRUE(g[1].celulas[0].isEmpty());
    EXPECT_EQ(gradeMensalidades(ms, true)[2].celulas[11], QStringLiteral("PAGO"));
}

} // namespace

// What a workstation far from the server waits for: the round trips of a
// 12-month payment, the first of the session and the next one.
TEST_F(PagamentoTest, APaymentTakesAFewRoundTrips)
{
    // Each call needs a year of its own, since a month can be paid only once. The count is taken
    // as a difference because the connection has already been used by the setup.
    const auto viagens = [&](int ano) {
        PedidoPagamento p = meses2024({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        p.ano = ano;
        const auto antes = conn->roundTrips();
        const auto r = cadastraPagamento(*conn, sessao, p);
        EXPECT_TRUE(r) << r.mensagem().toStdString();
        return conn->roundTrips() - antes;
    };
    const auto primeira = viagens(2030);
    const auto segunda = viagens(2031);
    std::printf("dues payment round trips: first %llu, next %llu\n", static_cast<unsigned long long>(primeira),
                static_cast<unsigned long long>(segunda));
    // START TRANSACTION, the block of the lock and what the refusals need,
    // the block of every write, COMMIT; each block prepared the first time.
    EXPECT_LE(primeira, 6u);
    // Two blocks at two trips each while they are being prepared, plus start and commit, make 1 +
    // 2 + 2 + 1 = 6. Once prepared they cost one trip each, which makes 4, so this payment must
    // run second on the same connection.
    EXPECT_LE(segunda, 4u);
}

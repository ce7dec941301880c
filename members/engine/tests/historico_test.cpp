// Deleting a dues receipt against the real schema: its rows, the cash
// reversal on its own payment date, the flag, the history and the log row
// stand together or not at all, and a receipt goes once.
#include "members/engine/historico_mensalidades.h"
#include "members/engine/pagamento.h"
#include "tests/support/uniao_fixture.h"

#include <atomic>
#include <thread>

using namespace qrv;
using namespace qrv::members;

namespace {

// Deletes dues receipts in the database and compares what is left in the dues, balance, flag,
// history and log tables. The fixture gives a member 21 days of flat balance; a test stores a
// receipt, either by a real payment or by inserting its rows directly, deletes it and reads the
// tables back. Inserting the rows adds nothing to the balance, so deleting such a cash receipt
// takes it below 100,00 instead of back to it. The date is read once at program start, so stored
// and expected dates agree even if a run passes midnight.
const QDate hoje = QDate::currentDate();

class ExclusaoReciboTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because socio, admin and cod used below belong to it.
        UniaoTest::SetUp();
        membro = socio(0, 10);
        // One row a day reaches back past the receipts' date of hoje - 15, so a reversal starting
        // on the wrong day can be seen.
        for (int d = 20; d >= 0; --d)
            admin().exec(QStringLiteral("INSERT INTO vCaixa (codstr, data, caixa) VALUES (:c, :d, 100.00)"),
                         {{QStringLiteral("c"), cod}, {QStringLiteral("d"), hoje.addDays(-d)}});
    }
    // A receipt stored as it stands: months of 2024 at 20,00 each.
    void recibo(int numero, std::initializer_list<int> meses, int tipoPag = 0, int retificador = 0,
                std::uint64_t quem = 0)
    {
        // The rows of a receipt share its number in agrupador and its whole sum in Total: {1, 2,
        // 3} gives three rows of 20,00 with Total 60,00. A quem of 0 means the fixture's member.
        for (int m : meses)
            admin().exec(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, tipoPag, Total, "
                                        "retificador, agrupador, str) VALUES (:s, 2024, :m, 20.00, :d, :t, :total, "
                                        ":r, :n, :cod)"),
                         {{QStringLiteral("s"), quem ? quem : membro},
                          {QStringLiteral("m"), m},
                          {QStringLiteral("d"), hoje.addDays(-15)},
                          {QStringLiteral("t"), tipoPag},
                          {QStringLiteral("total"), Money::fromReais(20) * std::int64_t(meses.size())},
                          {QStringLiteral("r"), retificador},
                          {QStringLiteral("n"), numero},
                          {QStringLiteral("cod"), cod}});
    }
    Resultado<> exclui(int numero, db::Connection *c = nullptr)
    {
        // The fixed 09:30 lets the history row be compared as exact text. A thread passes its own
        // connection in c; null falls back to the fixture's.
        return excluiReciboMensalidade(c ? *c : *conn, sessao, membro, numero, QStringLiteral("PAGO EM DOBRO"),
                                       QDateTime(hoje, QTime(9, 30)));
    }
    // Rows, balances, flag, history and log as one text.
    QString estado()
    {
        // The balances are joined in date order, so a change on a single day is enough to make two
        // snapshots differ.
        QStringList s;
        s << QString::number(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod AND deletado = 1")))
          << valor(QStringLiteral("SELECT GROUP_CONCAT(caixa ORDER BY data) FROM vCaixa WHERE codstr = :cod")).toString()
          << QString::number(flag(membro))
          << QString::number(conta(QStringLiteral("SELECT COUNT(*) FROM HistoricoDelete WHERE CodStr = :cod")))
          << QString::number(conta(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = :cod")));
        return s.join(QLatin1Char('|'));
    }
    std::uint64_t membro = 0;
};

TEST_F(ExclusaoReciboTest, CashReceiptGoesWholeAndTheBalanceIsAsIfNeverPaid)
{
    PedidoPagamento p;
    p.idSocio = membro;
    p.ano = 2024;
    p.marcados = {true, true, true};
    p.mensalidade = Money::fromReais(20);
    p.data = hoje.addDays(-15);
    p.vias = Vias::NaoImprimir;
    p.atualizaSaldoCaixa = true;
    // Taken before paying, because the deletion has to bring back this whole list and not just one
    // day's balance.
    const QString antesDoPagamento = valor(QStringLiteral("SELECT GROUP_CONCAT(caixa ORDER BY data) FROM vCaixa "
                                                          "WHERE codstr = :cod")).toString();
    const auto pago = cadastraPagamento(*conn, sessao, p);
    ASSERT_TRUE(pago) << pago.mensagem().toStdString();
    // Three months at 20,00 on top of the day's 100,00.
    EXPECT_EQ(saldo(hoje.addDays(-15)), Money::fromReais(160));

    // Asking for one month has to lead to the whole receipt of three rows, which is the unit
    // exclui deletes.
    const auto r = reciboDoMes(*conn, membro, 2024, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->recibo, pago->recibo);
    EXPECT_EQ(r->linhas, 3);
    ASSERT_TRUE(exclui(r->recibo));

    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod AND deletado = 1")), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(caixa ORDER BY data) FROM vCaixa WHERE codstr = :cod")).toString(),
              antesDoPagamento);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(tipo, '|', recibo, '|', data, '|', motivo) FROM HistoricoDelete "
                                   "WHERE CodStr = :cod")).toString(),
              QStringLiteral("0|%1|%2 09:30:00|PAGO EM DOBRO").arg(pago->recibo).arg(hoje.toString(Qt::ISODate)));
    // Reading the newest row keeps the check independent of anything the payment may have logged.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(acao, '|', modulo, '|', dados) FROM Log WHERE codstr = :cod "
                                   "ORDER BY id DESC LIMIT 1")).toString(),
              QStringLiteral("Excluiu|Mensalidades|Recibo Mensalidade: %1").arg(pago->recibo));
    EXPECT_EQ(flag(membro), 0);  // no live row left
    EXPECT_FALSE(reciboDoMes(*conn, membro, 2024, 2));
}

TEST_F(ExclusaoReciboTest, OnlyACashEntryMovesTheBalanceAndTheLastReceiptClearsTheFlag)
{
    struct Caso {
        const char *nome;
        int tipoPag, retificador;
        Money queda;
    };
    // queda is the expected fall in the balance: 20,00 for plain cash, nothing for tipoPag 1, and
    // nothing for a retificador even though its tipoPag is 0.
    const Caso casos[] = {{"dinheiro", 0, 0, Money::fromReais(20)},
                          {"transferencia", 1, 0, Money()},
                          {"retificador", 0, 1, Money()}};
    int numero = 500;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Raised again on each pass, since the deletion before it left the flag at 0.
        poeFlag(membro, 1);
        recibo(++numero, {1}, c.tipoPag, c.retificador);
        // Read afresh because the cash case leaves 80,00 behind for the two cases after it.
        const Money antes = saldo(hoje);
        ASSERT_EQ(reciboDoMes(*conn, membro, 2024, 1)->linhas, 1);
        ASSERT_TRUE(exclui(numero));
        EXPECT_EQ(saldo(hoje), antes - c.queda);
        // The day before the payment date keeps its balance: the reversal must not reach further
        // back.
        EXPECT_EQ(saldo(hoje.addDays(-16)), Money::fromReais(100));
        EXPECT_EQ(flag(membro), 0);
    }
}

TEST_F(ExclusaoReciboTest, TwoWorkstationsDeleteOneReceiptOnce)
{
    recibo(7, {1, 2, 3});
    // One connection per thread, so the two deletions meet in the database and not on a shared
    // connection.
    std::vector<std::unique_ptr<db::Connection>> conexoes;
    conexoes.push_back(conecta());
    conexoes.push_back(conecta());
    std::atomic<int> feitos{0};
    QStringList recusas;
    std::mutex m;
    {
        std::vector<std::thread> ts;
        // cx copies the raw pointer because the loop variable c ends with its pass; conexoes keeps
        // ownership until after the join.
        for (auto &c : conexoes)
            ts.emplace_back([&, cx = c.get()] {
                const auto r = exclui(7, cx);
                if (r)
                    ++feitos;
                // Both threads may append to recusas, so it needs the lock; the atomic counter
                // does not.
                std::lock_guard<std::mutex> g(m);
                if (!r)
                    recusas << r.mensagem();
            });
        for (auto &t : ts)
            t.join();
    }
    EXPECT_EQ(feitos.load(), 1);
    EXPECT_EQ(recusas, QStringList{QString::fromUtf8("Este recibo já foi excluído.")});
    // 100,00 less one reversal of 60,00; a second reversal would give -20,00.
    EXPECT_EQ(saldo(hoje), Money::fromReais(40));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM HistoricoDelete WHERE CodStr = :cod")), 1);
}

TEST_F(ExclusaoReciboTest, ARefusedHistoryRowLeavesEverythingAsItWas)
{
    recibo(8, {1, 2});
    // Deleting the last live receipt clears the flag, so starting from 1 exposes a flag change
    // that survived the rollback.
    poeFlag(membro, 1);
    const QString antes = estado();
    falhaNaLinha(QStringLiteral("HistoricoDelete"), QStringLiteral("INSERT"), 1);
    // A database failure surfaces as an exception, whereas a refusal comes back as a failed result
    // with a message.
    EXPECT_THROW((void)exclui(8), db::Error);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(reciboDoMes(*conn, membro, 2024, 1)->linhas, 2);
}

TEST_F(ExclusaoReciboTest, AMonthPaidAgainDeletesOnlyTheNewReceipt)
{
    recibo(9, {4});
    ASSERT_TRUE(exclui(9));
    recibo(10, {4});
    const auto r = reciboDoMes(*conn, membro, 2024, 4);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->recibo, 10);
    ASSERT_TRUE(exclui(10));
    EXPECT_EQ(exclui(10).mensagem(), QString::fromUtf8("Este recibo já foi excluído."));
    // Receipt 9 is refused by its own number, even though its month was paid again after it was
    // deleted.
    EXPECT_EQ(exclui(9).mensagem(), QString::fromUtf8("Este recibo já foi excluído."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM HistoricoDelete WHERE CodStr = :cod")), 2);
    // Two reversals of 20,00; the refused attempts took nothing more.
    EXPECT_EQ(saldo(hoje), Money::fromReais(60));
}

TEST_F(ExclusaoReciboTest, AReasonLongerThanItsColumnIsRefused)
{
    recibo(11, {5});
    const QString antes = estado();
    EXPECT_FALSE(excluiReciboMensalidade(*conn, sessao, membro, 11, QString(101, QLatin1Char('x')),
                                         QDateTime::currentDateTime()));
    EXPECT_EQ(estado(), antes);
    // The same receipt still goes after the refusal, and a null reason is accepted.
    EXPECT_TRUE(excluiReciboMensalidade(*conn, sessao, membro, 11, QString(), QDateTime::currentDateTime()));
}

TEST_F(ExclusaoReciboTest, HistoryListsTheUnionsOrTheMembersDeletedReceipts)
{
    const std::uint64_t outro = socio(0, 10);
    recibo(20, {1, 2});
    recibo(21, {1}, 0, 0, outro);
    ASSERT_TRUE(exclui(20));
    ASSERT_TRUE(excluiReciboMensalidade(*conn, sessao, outro, 21, QStringLiteral("ERRO"), QDateTime::currentDateTime()));
    // Another union deletes a receipt of the same number.
    app::Sessao vizinha = sessao;
    vizinha.codStr = QStringLiteral("%1").arg(cod.toInt() + 5000, 4, 10, QLatin1Char('0'));
    admin().exec(QStringLiteral("INSERT INTO Config (codstr, meses) VALUES (:c, 2)"), {{QStringLiteral("c"), vizinha.codStr}});
    const std::uint64_t deLa = socio(0, 10, QStringLiteral("A"), vizinha.codStr);
    // The number 20 repeats one already deleted in cod, so a history query that ignored the union
    // would list both. tipoPag 1 avoids a cash reversal, as this union gets no vCaixa rows here.
    admin().exec(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, tipoPag, Total, agrupador, str) "
                                "VALUES (:s, 2024, 1, 20.00, :d, 1, 20.00, 20, :c)"),
                 {{QStringLiteral("s"), deLa}, {QStringLiteral("d"), hoje}, {QStringLiteral("c"), vizinha.codStr}});
    ASSERT_TRUE(excluiReciboMensalidade(*conn, vizinha, deLa, 20, QStringLiteral("LA"), QDateTime::currentDateTime()));

    // socioPadrao works as a pattern: % takes all members, an id takes one, and 0 matches nobody
    // here.
    auto lista = [&](const QString &socioPadrao) {
        const db::ResultSet r = conn->select(sqlHistoricoDeleteMensa(), {{QStringLiteral("codstr"), cod},
                                                                        {QStringLiteral("tipo"), 0},
                                                                        {QStringLiteral("socio"), socioPadrao}});
        QStringList s;
        int nome = -1, recibo = -1, motivo = -1;
        // Columns are looked up by name, so their order in the query does not matter.
        for (std::size_t i = 0; i < r.columns.size(); ++i) {
            if (r.columns[i].name == QLatin1String("nome")) nome = int(i);
            if (r.columns[i].name == QLatin1String("recibo")) recibo = int(i);
            if (r.columns[i].name == QLatin1String("motivo")) motivo = int(i);
        }
        for (const auto &row : r.rows)
            s << row[std::size_t(recibo)].toString() + QLatin1Char(' ') + row[std::size_t(motivo)].toString() +
                     QLatin1Char(' ') + row[std::size_t(nome)].toString();
        s.sort();
        return s;
    };
    EXPECT_EQ(lista(QStringLiteral("%")),
              (QStringList{QStringLiteral("20 PAGO EM DOBRO JOSE DA SILVA"), QStringLiteral("21 ERRO JOSE DA SILVA")}));
    EXPECT_EQ(lista(QString::number(outro)), QStringList{QStringLiteral("21 ERRO JOSE DA SILVA")});
    EXPECT_EQ(lista(QStringLiteral("0")), QStringList{});
}

} // namespace

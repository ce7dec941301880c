// Settling accumulated receipts and deleting receipts: applied once, on the
// rows the user saw, with the cash moved on the right days.
#include "cashbook/engine/baixas.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/fluxo.h"
#include "cashbook/engine/listas.h"
#include "core/alterado.h"
#include "tests/support/livro_caixa_fixture.h"
#include "db/query.h"

#include <thread>

namespace qrv::cashbook::teste {
namespace {

// Each test starts with one person and a cash balance of 100.00, so an expected balance can be
// worked out from the amounts in the test alone.
class Baixas : public LivroCaixa {
protected:
    void SetUp() override
    {
        LivroCaixa::SetUp();
        idNome = novaPessoa(QStringLiteral("ANA"));
        // Twenty days back reaches past the oldest receipt used below, which is dated fifteen days
        // ago.
        poeSaldo(hoje.addDays(-20), hoje, reais("100.00"));
    }
    // Issues a one-item receipt through the real emiteRecibo and returns its id. A failure is
    // reported with its message and gives 0, since an ASSERT cannot be used in a function that
    // returns a value.
    int emite(Lado lado, const QString &pag, const char *valor, const QDate &data = hoje)
    {
        NovoRecibo r;
        r.lado = lado;
        r.idNome = idNome;
        r.data = data;
        r.pagamento = pag;
        // Of the kinds used here, pix is the one that is refused without an account, so it gets a
        // new one on each call.
        r.idConta = pag == pagamento::pix ? novaContaBancaria(QStringLiteral("1")) : 0;
        ItemRecibo i;
        i.valor = reais(valor);
        i.idRubrica = 3;
        r.itens = {i};
        const auto feito = emiteRecibo(*conn, sessao, r);
        EXPECT_TRUE(feito) << feito.mensagem().toStdString();
        return feito ? feito->id : 0;
    }
    // Payment letter and row id in one text: "A/0" is still accumulated, "D/0" is settled in cash,
    // and "C/" or "V/" is followed by the id of the cheque or split row.
    QString pagamentoDe(int id) const
    {
        return valor(QStringLiteral("SELECT CONCAT(pagamento, '/', idPagamento) FROM Recibos WHERE id = %1").arg(id)).toString();
    }
    // Three accumulated expenses of 10.00, 20.00 and 30.50 with their sum of 60.50, settled
    // yesterday. The form is left at its default, which settles in cash; tests of other forms
    // change it on the copy they get.
    Quitacao tres()
    {
        Quitacao q;
        q.ids = {emite(Lado::Saida, pagamento::acumula, "10.00"), emite(Lado::Saida, pagamento::acumula, "20.00"),
                 emite(Lado::Saida, pagamento::acumula, "30.50")};
        q.data = hoje.addDays(-1);
        q.valor = reais("60.50");
        return q;
    }
    int idNome = 0;
};

TEST_F(Baixas, SettlingInCashPostsTheSumFromTheSettlementDay)
{
    const Quitacao q = tres();
    EXPECT_EQ(saldo(hoje), reais("100.00"));   // accumulated receipts never touch the cash
    ASSERT_TRUE(quitaRecibos(*conn, sessao, q));
    for (int id : q.ids)
        EXPECT_EQ(pagamentoDe(id), QStringLiteral("D/0"));
    // The day before the settlement keeps its 100.00; from the settlement day on it is 100.00 -
    // 60.50 = 39.50.
    EXPECT_EQ(saldo(hoje.addDays(-2)), reais("100.00"));
    EXPECT_EQ(saldo(hoje.addDays(-1)), reais("39.50"));
    EXPECT_EQ(saldo(hoje), reais("39.50"));
    // The log gets one row per receipt, not one per settlement.
    EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("acao = 'Quitou' AND codstr = '0301'")), 3);
    // Settled once: a second press on the same rows is refused.
    EXPECT_EQ(quitaRecibos(*conn, sessao, q).mensagem(), textoListaAlterada());
    EXPECT_EQ(saldo(hoje), reais("39.50"));
}

// The three receipts point to the same Cheques row, and the cash balance stays as it was, because
// a cheque does not move cash.
TEST_F(Baixas, ACheckSettlesEveryReceiptWithOneRow)
{
    // This local hides the fixture's conta() helper, which is why the count below goes through
    // this->.
    const int conta = novaContaBancaria(QStringLiteral("9"));
    Quitacao q = tres();
    q.forma = FormaQuitacao::Cheque;
    q.idConta = conta;
    q.numeroCheque = QStringLiteral("777");
    ASSERT_TRUE(quitaRecibos(*conn, sessao, q));
    const QString cheque = valor(QStringLiteral("SELECT id FROM Cheques WHERE numero = 777")).toString();
    for (int id : q.ids)
        EXPECT_EQ(pagamentoDe(id), QStringLiteral("C/") + cheque);
    EXPECT_EQ(this->conta(QStringLiteral("Cheques")), 1);
    EXPECT_EQ(saldo(hoje), reais("100.00"));
}

// The parts must equal the value to the cent, and the value must equal the sum of the selected
// receipts. These are two separate checks, and a refusal by either leaves the receipts open.
TEST_F(Baixas, ASplitMustAddUpExactly)
{
    const int deposito = novaContaBancaria(QStringLiteral("9"));
    Quitacao q = tres();
    q.forma = FormaQuitacao::Dividir;
    q.dinheiro = reais("20.00");
    q.idContaDeposito = deposito;
    // With 20.00 in cash, the deposit has to be 60.50 - 20.00 = 40.50. One cent less leaves a rest
    // to divide, and one cent more goes over.
    const struct { const char *deposito; const char *mensagem; } recusas[] = {
        {"40.49", "Ainda possui valor a ser dividido!"},
        {"40.51", "A soma das partes é maior que o valor a pagar!"},
    };
    for (const auto &r : recusas) {
        q.deposito = reais(r.deposito);
        EXPECT_EQ(quitaRecibos(*conn, sessao, q).mensagem(), QString::fromUtf8(r.mensagem));
    }
    // An empty selection is refused even though a value and its parts are filled in.
    Quitacao nenhum = q;
    nenhum.ids.clear();
    EXPECT_FALSE(quitaRecibos(*conn, sessao, nenhum));
    // Here the parts do add up, 20.00 + 40.00 = 60.00, but the selected receipts are worth 60.50.
    Quitacao outroValor = q;
    outroValor.valor = reais("60.00");
    outroValor.deposito = reais("40.00");
    EXPECT_FALSE(quitaRecibos(*conn, sessao, outroValor));   // not the sum of the selection
    // After four refusals no split row exists and the receipt still carries its accumulated
    // letter, so the same request can be corrected and sent again.
    EXPECT_EQ(conta(QStringLiteral("Divide")), 0);
    EXPECT_EQ(pagamentoDe(q.ids[0]), QStringLiteral("A/0"));

    q.deposito = reais("40.50");
    ASSERT_TRUE(quitaRecibos(*conn, sessao, q));
    // CONCAT_WS skips NULLs, so COALESCE marks them with '-' to keep the positions fixed. The
    // unused cheque part is stored as NULL, not as zero.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('/', dinheiro, COALESCE(idCheque, '-'), COALESCE(valorCheque, '-'), "
                                   "valorConta, idConta) FROM Divide")).toString(),
              QStringLiteral("20.00/-/-/40.50/%1").arg(deposito));
    EXPECT_EQ(pagamentoDe(q.ids[2]), QStringLiteral("V/") + valor(QStringLiteral("SELECT id FROM Divide")).toString());
    // Just the cash part of the split leaves the balance: 100.00 - 20.00.
    EXPECT_EQ(saldo(hoje), reais("80.00"));
}

// The parts are a cheque of 10.50 and a deposit of 20.00, which make 30.50 with no cash. Issue day
// and settlement day differ, so a row printed on the wrong one shows up.
TEST_F(Baixas, ASplitWithoutCashPrintsItsRowsOnTheSettlementDayOnly)
{
    const int conta = novaContaBancaria(QStringLiteral("9"));
    const QDate emitidos = hoje.addDays(-3), quitados = hoje.addDays(-1);
    Quitacao q;
    q.ids = {emite(Lado::Saida, pagamento::acumula, "10.00", emitidos), emite(Lado::Saida, pagamento::acumula, "20.50", emitidos)};
    q.data = quitados;
    q.valor = reais("30.50");
    q.forma = FormaQuitacao::Dividir;
    q.cheque = reais("10.50");
    q.idConta = conta;
    q.numeroCheque = QStringLiteral("55");
    q.deposito = reais("20.00");
    q.idContaDeposito = conta;
    ASSERT_TRUE(quitaRecibos(*conn, sessao, q));
    EXPECT_EQ(this->conta(QStringLiteral("Recibos"), QStringLiteral("dataQuitacao = '%1'").arg(quitados.toString(Qt::ISODate))), 2);
    EXPECT_EQ(saldo(hoje), reais("100.00"));

    // linhasFluxo is given no dates: it reads what montaFluxo last built for the union, so the two
    // must run in this order for each range.
    const auto linhas = [&](const QDate &de, const QDate &ate) {
        montaFluxo(*conn, sessao.codStr, {de, ate});
        return linhasFluxo(*conn, sessao.codStr);
    };
    EXPECT_TRUE(linhas(emitidos, emitidos).empty());
    const std::vector<LinhaFluxo> doDia = linhas(quitados, quitados);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(doDia.empty());
    for (const LinhaFluxo &l : doDia)
        EXPECT_EQ(l.data, quitados) << l.rubrica.toStdString();
    // The whole span lists each row once, on the settlement day.
    EXPECT_EQ(linhas(emitidos, hoje).size(), doDia.size());
}

// Deleting has to undo the cash on the day it moved, which for a settled receipt is the settlement
// day and not the receipt's own date.
TEST_F(Baixas, DeletingACashReceiptGivesTheCashBackFromTheDayItMoved)
{
    // Settled in cash ten days after its date.
    const int acumulado = emite(Lado::Saida, pagamento::acumula, "30.00", hoje.addDays(-15));
    Quitacao q;
    q.ids = {acumulado};
    q.data = hoje.addDays(-5);
    q.valor = reais("30.00");
    ASSERT_TRUE(quitaRecibos(*conn, sessao, q));
    // A cash expense of 50.00 three days ago.
    const int despesa = emite(Lado::Saida, pagamento::dinheiro, "50.00", hoje.addDays(-3));
    // 100.00 less 30.00 from five days ago and 50.00 from three days ago leaves 20.00.
    EXPECT_EQ(saldo(hoje), reais("20.00"));

    // Giving back 30.00 from five days ago restores 100.00 there and leaves 50.00 today, where the
    // other expense still counts.
    ASSERT_TRUE(excluiRecibo(*conn, sessao, Lado::Saida, acumulado, QStringLiteral("lançado errado")));
    EXPECT_EQ(saldo(hoje.addDays(-6)), reais("100.00"));   // the days between are unchanged
    EXPECT_EQ(saldo(hoje.addDays(-5)), reais("100.00"));
    EXPECT_EQ(saldo(hoje), reais("50.00"));
    // The reason may be empty.
    ASSERT_TRUE(excluiRecibo(*conn, sessao, Lado::Saida, despesa, QString()));
    EXPECT_EQ(saldo(hoje.addDays(-4)), reais("100.00"));
    EXPECT_EQ(saldo(hoje.addDays(-3)), reais("100.00"));
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    EXPECT_EQ(conta(QStringLiteral("HistoricoDelete"), QStringLiteral("CodStr = '0301' AND tipo = 1")), 2);
    EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("acao = 'Excluiu' AND codstr = '0301'")), 2);

    // A pix receipt never entered the cash, so deleting it must not take 40.00 out.
    const int pix = emite(Lado::Entrada, pagamento::pix, "40.00");
    ASSERT_TRUE(excluiRecibo(*conn, sessao, Lado::Entrada, pix, QString()));
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    EXPECT_FALSE(excluiRecibo(*conn, sessao, Lado::Entrada, pix, QString(101, QLatin1Char('x'))));
}

// Both threads ask for the same receipt at once. One must win and the other must be told that the
// list has changed, or the 25.00 would be reversed twice and leave 75.00.
TEST_F(Baixas, TwoWorkstationsDeletingOneReceiptReverseItOnce)
{
    const int id = emite(Lado::Entrada, pagamento::dinheiro, "25.00");
    EXPECT_EQ(saldo(hoje), reais("125.00"));
    std::vector<QString> respostas(2);
    // Each thread opens its own connection and writes its own slot of the vector, so the slots
    // need no lock; they are read after both joins.
    auto exclui = [&](int i) {
        auto c = novaConexao();
        respostas[std::size_t(i)] = excluiRecibo(*c, sessao, Lado::Entrada, id, QStringLiteral("duplicado")).mensagem();
    };
    std::thread a(exclui, 0), b(exclui, 1);
    a.join();
    b.join();
    // Either thread may win, so the answers are sorted. The empty message, which means success,
    // comes first.
    std::sort(respostas.begin(), respostas.end());
    EXPECT_EQ(respostas, (std::vector<QString>{QString(), textoListaAlterada()}));
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    EXPECT_EQ(conta(QStringLiteral("HistoricoDelete"), QStringLiteral("CodStr = '0301'")), 1);
}

// The list must pair a history row with the deleted receipt itself, not with whatever receipt now
// bears its number.
TEST_F(Baixas, TheDeletedListPairsOnlyDeletedReceipts)
{
    const int apagado = emite(Lado::Saida, pagamento::acumula, "10.00");
    ASSERT_TRUE(excluiRecibo(*conn, sessao, Lado::Saida, apagado, QStringLiteral("motivo")));
    // The counter set back: a live receipt gets the same number.
    sql(QStringLiteral("UPDATE Config SET reciboS = 100 WHERE codstr = '0301'"));
    // This live receipt of 99.00 reuses number 100. A match by number alone would list it as a
    // second row or show its value.
    emite(Lado::Saida, pagamento::dinheiro, "99.00");
    db::Query lista(*conn, QStringLiteral("qryHistoricoDelete"), sqlHistoricoDelete());
    // The side is given twice, as the number 1 kept in the history and as the letter S kept in the
    // receipts.
    lista.setParam(QStringLiteral("codStr"), uniao).setParam(QStringLiteral("tipo"), 1).setParam(QStringLiteral("tipo2"), QStringLiteral("S"));
    lista.open();
    ASSERT_EQ(lista.recordCount(), 1);
    EXPECT_EQ(lista.field(QStringLiteral("valor")).asMoney(), reais("10.00"));
    EXPECT_EQ(lista.field(QStringLiteral("extenso")).asString(), QStringLiteral("ANA"));
    EXPECT_EQ(lista.field(QStringLiteral("motivo")).asString(), QStringLiteral("motivo"));

    // An accumulated receipt leaves the list of its own page without history.
    const int acumulado = emite(Lado::Saida, pagamento::acumula, "5.00");
    // The second call finds the receipt already gone and is refused. The history count stays at
    // the one row from the first deletion.
    ASSERT_TRUE(excluiAcumulado(*conn, sessao, acumulado));
    EXPECT_FALSE(excluiAcumulado(*conn, sessao, acumulado));
    EXPECT_EQ(conta(QStringLiteral("HistoricoDelete"), QStringLiteral("CodStr = '0301'")), 1);
}

} // namespace
} // namespace qrv::cashbook::teste

// Bills: items and header, registration, settlement and deletion, with the
// cash following the bills and one-time actions applying once.
#include "cashbook/engine/notas.h"
#include "core/alterado.h"
#include "tests/support/livro_caixa_fixture.h"

namespace qrv::cashbook::teste {
namespace {

class Notas : public LivroCaixa {
protected:
    void SetUp() override
    {
        LivroCaixa::SetUp();
        // ProdutosN is emptied for all unions, which lets the tests count its rows and take its
        // highest id without a filter.
        sql(QStringLiteral("DELETE FROM Notas WHERE codStr = '0301'; DELETE FROM ProdutosN;"));
        // The balance is 100.00 from six days ago until today, so it covers the bills dated five
        // days back as well as the settlements of yesterday.
        poeSaldo(hoje.addDays(-6), hoje, reais("100.00"));
        empresa = novaEmpresa(QStringLiteral("LOJA"));
    }
    int empresa = 0;

    // A bill of one item, registered with `pag` on `data`; its id.
    int nota(const char *valor, const QString &pag, const QDate &data, const QString &nDoc = QStringLiteral("NF-1"))
    {
        // Passing 0 as the bill makes the first item create the header and return its id;
        // cadastraNota then completes that header. The checks here are EXPECT because googletest's
        // ASSERT macros only work in functions returning void.
        auto id = incluiItemNota(*conn, sessao, 0, {1, reais(valor), 3});
        EXPECT_TRUE(id) << id.mensagem().toStdString();
        CadastroNota n;
        n.idNota = *id;
        n.idEmpresa = empresa;
        n.pagamento = pag;
        n.data = data;
        n.valor = reais(valor);
        n.nDoc = nDoc;
        auto ok = cadastraNota(*conn, sessao, n);
        EXPECT_TRUE(ok) << ok.mensagem().toStdString();
        return *id;
    }
    // The form is left at its default, which settles in cash. The total has to equal the sum of
    // the bills, or quitaNotas refuses it.
    Quitacao emDinheiro(std::vector<int> ids, const char *total) const
    {
        Quitacao q;
        q.ids = std::move(ids);
        q.data = hoje.addDays(-1);
        q.valor = reais(total);
        return q;
    }
};

TEST_F(Notas, ItemsMakeAndRemoveTheHeaderAndANewBillLeavesNothing)
{
    auto id = incluiItemNota(*conn, sessao, 0, {3, reais("10.00"), 3});
    ASSERT_TRUE(id);
    EXPECT_EQ(totalDaNota(*conn, *id), reais("30.00"));
    const int item = valor(QStringLiteral("SELECT MAX(id) FROM ProdutosN")).toInt();
    // Removing the last item also removes the header, and the returned 0 says that there is no
    // bill any more.
    EXPECT_EQ(*excluiItemNota(*conn, sessao, *id, item), 0);
    EXPECT_EQ(conta(QStringLiteral("Notas"), QStringLiteral("codStr = '0301'")), 0);

    auto outra = incluiItemNota(*conn, sessao, 0, {1, reais("5.00"), 3});
    ASSERT_TRUE(outra);
    EXPECT_NE(*outra, *id);
    // With an existing id the item joins that bill. Discarding it must then take the header and
    // both items.
    ASSERT_TRUE(incluiItemNota(*conn, sessao, *outra, {2, reais("1.00"), 4}));
    ASSERT_TRUE(descartaNota(*conn, sessao, *outra));
    EXPECT_EQ(conta(QStringLiteral("Notas"), QStringLiteral("codStr = '0301'")), 0);
    EXPECT_EQ(conta(QStringLiteral("ProdutosN")), 0);

    EXPECT_EQ(incluiItemNota(*conn, sessao, 0, {1, reais("0.00"), 3}).mensagem(),
              QStringLiteral("O valor unitário não pode ser 0 (zero)!"));
}

TEST_F(Notas, SettlingInCashPostsOnTheSettlementDayAndDeletingGivesBackTheBillsValue)
{
    const int a = nota("10.00", pagamento::acumula, hoje.addDays(-5), QStringLiteral("A-1"));
    const int b = nota("20.50", pagamento::acumula, hoje.addDays(-5), QStringLiteral("A-2"));
    // Accumulated bills are still owed, so registering them leaves the cash untouched.
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    ASSERT_TRUE(quitaNotas(*conn, sessao, emDinheiro({a, b}, "30.50")));
    EXPECT_EQ(saldo(hoje.addDays(-2)), reais("100.00"));
    // The 30.50 leaves on the settlement day and every later balance drops with it, while the day
    // before keeps 100.00.
    EXPECT_EQ(saldo(hoje.addDays(-1)), reais("69.50"));
    EXPECT_EQ(saldo(hoje), reais("69.50"));
    EXPECT_EQ(conta(QStringLiteral("Notas"), QStringLiteral("dataQuitacao = CURDATE() - INTERVAL 1 DAY AND pagamento = 'D'")), 2);
    EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("acao = 'Quitou' AND modulo = 'Notas'")), 2);

    // Only this bill's 20.50 returns, on the day it was settled: 69.50 + 20.50 = 90.00. Giving
    // back the whole settlement would make 100.00.
    ASSERT_TRUE(excluiNota(*conn, sessao, b));
    EXPECT_EQ(saldo(hoje.addDays(-2)), reais("100.00"));
    EXPECT_EQ(saldo(hoje.addDays(-1)), reais("90.00"));
    EXPECT_EQ(saldo(hoje), reais("90.00"));
}

TEST_F(Notas, ARegisteredCashBillPostsOnItsDateAndItsDeletionLogs)
{
    const int id = nota("50.00", pagamento::dinheiro, hoje.addDays(-1));
    EXPECT_EQ(saldo(hoje.addDays(-2)), reais("100.00"));
    EXPECT_EQ(saldo(hoje), reais("50.00"));
    EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("acao = 'Cadastrou' AND modulo = 'Notas' AND dados = 'N. Documento: NF-1'")), 1);
    ASSERT_TRUE(excluiNota(*conn, sessao, id));
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("acao = 'Excluiu' AND modulo = 'Notas' AND dados = 'N. Documento: NF-1'")), 1);
    // The bill is already gone, so the second deletion gets the changed-list message and must not
    // return the 50.00 again, which would make 150.00.
    EXPECT_EQ(excluiNota(*conn, sessao, id).mensagem(), textoListaAlterada());
    EXPECT_EQ(saldo(hoje), reais("100.00"));
}

TEST_F(Notas, RegistrationRefusesAWrongDateBeforeWritingAnything)
{
    auto id = incluiItemNota(*conn, sessao, 0, {1, reais("10.00"), 3});
    ASSERT_TRUE(id);
    CadastroNota n;
    n.idNota = *id;
    n.idEmpresa = empresa;
    n.pagamento = pagamento::dinheiro;
    n.valor = reais("10.00");
    EXPECT_EQ(cadastraNota(*conn, sessao, n).mensagem(), QStringLiteral("A data de pagamento deve ser informada!"));
    // A date in the future is refused just as a missing one is.
    n.data = hoje.addDays(1);
    EXPECT_FALSE(cadastraNota(*conn, sessao, n));
    // The header exists since its first item, but pagamento stays NULL until registration, so this
    // count shows whether a refused registration wrote to it.
    EXPECT_EQ(conta(QStringLiteral("Notas"), QStringLiteral("pagamento IS NOT NULL")), 0);
    EXPECT_EQ(saldo(hoje), reais("100.00"));
}

TEST_F(Notas, ABillOfZeroOrBelowOrAChequeNumberOfOtherCharactersIsRefusedBeforeWriting)
{
    auto id = incluiItemNota(*conn, sessao, 0, {1, reais("10.00"), 3});
    ASSERT_TRUE(id);
    // The account is real, so a refused cheque can only be due to the total or the number.
    const int contaDoCheque = novaContaBancaria(QStringLiteral("5"));
    // The Arabic-Indic numerals are digits to Unicode, and QChar::isDigit accepts them, so the
    // check has to compare with 0 to 9 itself. In the -0.01 row the cheque number is valid and the
    // total alone is refused.
    const struct {
        const char *valor, *pagamento, *cheque, *mensagem;
    } casos[] = {
        {"-50.00", "D", "", "O Valor Total da nota deve ser maior que zero!"},
        {"0.00", "A", "", "O Valor Total da nota deve ser maior que zero!"},
        {"-0.01", "C", "12", "O Valor Total da nota deve ser maior que zero!"},
        {"10.00", "C", "+12", "O Nº do Cheque aceita só os algarismos de 0 a 9!"},
        {"10.00", "C", "١٢٣", "O Nº do Cheque aceita só os algarismos de 0 a 9!"},
        {"10.00", "C", "12a", "O Nº do Cheque aceita só os algarismos de 0 a 9!"},
    };
    for (const auto &c : casos) {
        CadastroNota n;
        // All the rows reuse the same bill, which works only while each refusal leaves it
        // unregistered.
        n.idNota = *id;
        n.idEmpresa = empresa;
        n.pagamento = QString::fromLatin1(c.pagamento);
        n.idConta = contaDoCheque;
        // The cheque text must be read as UTF-8; Latin-1 would split each Arabic-Indic numeral
        // into two other characters.
        n.numeroCheque = QString::fromUtf8(c.cheque);
        n.data = hoje;
        n.valor = reais(c.valor);
        EXPECT_EQ(cadastraNota(*conn, sessao, n).mensagem(), QString::fromUtf8(c.mensagem)) << c.valor << c.cheque;
    }
    EXPECT_EQ(conta(QStringLiteral("Notas"), QStringLiteral("pagamento IS NOT NULL")), 0);
    // A refusal must also come before the cheque is created, or an unused one would remain.
    EXPECT_EQ(conta(QStringLiteral("Cheques"), QStringLiteral("codStr = '0301'")), 0);
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    // A settlement of a negative total is refused too.
    Quitacao q = emDinheiro({*id}, "-10.00");
    EXPECT_EQ(quitaNotas(*conn, sessao, q).mensagem(), valorNegativo());
}

TEST_F(Notas, SettlementRefusalsWriteNothing)
{
    const int a = nota("60.00", pagamento::acumula, hoje.addDays(-5), QStringLiteral("A-1"));
    const int b = nota("0.50", pagamento::acumula, hoje.addDays(-5), QStringLiteral("A-2"));
    // Each split gets a real account for its deposit, so the amounts are the only reason to refuse
    // it.
    auto dividido = [&](const char *dinheiro, const char *deposito) {
        Quitacao q = emDinheiro({a, b}, "60.50");
        q.forma = FormaQuitacao::Dividir;
        q.dinheiro = reais(dinheiro);
        q.deposito = reais(deposito);
        q.idContaDeposito = novaContaBancaria(QStringLiteral("123"));
        return q;
    };
    // The bills total 60.50. Stating 60.00 misses it by 0.50, the parts 30.00 + 30.49 fall one
    // cent short, and 30.00 + 70.01 goes over; each has its own message.
    const struct {
        Quitacao q;
        QString mensagem;
    } casos[] = {
        {emDinheiro({}, "60.50"), QStringLiteral("Selecione as notas a quitar!")},
        {emDinheiro({a, b}, "60.00"), QStringLiteral("O valor total das notas selecionadas é R$ 60,50.")},
        {dividido("30.00", "30.49"), QStringLiteral("Ainda possui valor a ser dividido!")},
        {dividido("30.00", "70.01"), QStringLiteral("A soma das partes ultrapassa o valor total!")},
    };
    for (const auto &caso : casos) {
        EXPECT_EQ(quitaNotas(*conn, sessao, caso.q).mensagem(), caso.mensagem);
    }
    EXPECT_EQ(conta(QStringLiteral("Notas"), QStringLiteral("pagamento = 'A' AND dataQuitacao IS NULL")), 2);
    // Counts cannot be negative, so a sum of 0 means that neither table received a part of the
    // refused splits.
    EXPECT_EQ(conta(QStringLiteral("Divide")) + conta(QStringLiteral("TransAcu")), 0);
    EXPECT_EQ(saldo(hoje), reais("100.00"));
}

TEST_F(Notas, TwoStationsMoveTheCashOnce)
{
    const int a = nota("25.00", pagamento::acumula, hoje.addDays(-5));
    auto outra = novaConexao();
    ASSERT_TRUE(quitaNotas(*conn, sessao, emDinheiro({a}, "25.00")));
    // The second station still holds the bill as open. Its settlement must find it already settled
    // and stop, or the cash would fall to 50.00 instead of 75.00.
    EXPECT_EQ(quitaNotas(*outra, sessao, emDinheiro({a}, "25.00")).mensagem(), textoListaAlterada());
    EXPECT_EQ(saldo(hoje), reais("75.00"));
    ASSERT_TRUE(excluiNota(*outra, sessao, a));
    // The same holds for deletion: the first gives back 25.00, and a second one taking effect
    // would lift the balance to 125.00.
    EXPECT_EQ(excluiNota(*conn, sessao, a).mensagem(), textoListaAlterada());
    EXPECT_EQ(saldo(hoje), reais("100.00"));
}

} // namespace
} // namespace qrv::cashbook::teste

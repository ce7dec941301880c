// Payroll, advances, account movements and agreements: every action whole
// or not at all, the cash following it, numbers from the counters.
#include "cashbook/engine/adiantamentos.h"
#include "cashbook/engine/baixas.h"
#include "cashbook/engine/convenios.h"
#include "cashbook/engine/folha.h"
#include "cashbook/engine/movimentos.h"
#include "cashbook/engine/numeracao.h"
#include "tests/support/livro_caixa_fixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace qrv::cashbook::teste {
namespace {

// Exercises payroll, advances, cash movements and product orders against the database and checks
// after each action the rows stored, the cash balance and the receipt counters. Every test begins
// with 100.00 in the box on each of the last seven days, and the expected balances build on one
// another, so the order of the steps within a test matters. Failures in the middle of an action
// are provoked by a trigger that rejects inserts into one table; the action must then throw and
// leave everything as it was.
class Tesouraria : public LivroCaixa {
protected:
    void SetUp() override
    {
        LivroCaixa::SetUp();
        // The trigger is dropped here as well as in TearDown(), since it belongs to the schema and
        // would survive a run that was aborted. Id 7 is created both in DADOS and in Pessoas so
        // that an advance to a member and one to a person can carry the same number.
        sql(QStringLiteral("DELETE FROM Folha WHERE codStr = '0301'; DELETE FROM Salarios WHERE codStr = '0301';"
                           "DELETE FROM Movimentacao WHERE codstr = '0301'; DELETE FROM PagPedidos;"
                           "DELETE FROM Pedidos WHERE codStr = '0301'; DELETE FROM PedidosS WHERE CodStr = '0301';"
                           "DELETE FROM DADOS WHERE id = 7 OR cod = '0301';"
                           "INSERT INTO DADOS (id, cod, nome, cpf, ci, endereco, localidade, status) VALUES "
                           "(7, '0301', 'JOAO DA ROCA', '111.222.333-44', '12345', 'SITIO BOA VISTA', 'LINHA SECA', 'A');"
                           "DELETE FROM Pessoas WHERE id = 7;"
                           "INSERT INTO Pessoas (id, codStr, nome, abrev, cpf, status) VALUES (7, '0301', 'ANA', '', '', 0);"
                           "DROP TRIGGER IF EXISTS falhaTesouraria;"));
        poeSaldo(hoje.addDays(-6), hoje, reais("100.00"));
        sessao.sindicato = QStringLiteral("VILA NOVA");
    }
    void TearDown() override
    {
        // Goes before the base class cleans up, so that the trigger cannot outlast the test and
        // break inserts elsewhere.
        sql(QStringLiteral("DROP TRIGGER IF EXISTS falhaTesouraria"));
        LivroCaixa::TearDown();
    }
    void falhaAoInserirEm(const char *tabela) const
    {
        // The error comes from inside the action, after its earlier statements have succeeded,
        // which is what a rollback has to undo. The trigger has one fixed name, so a test must
        // drop it before it can set it on another table.
        sql(QStringLiteral("CREATE TRIGGER falhaTesouraria BEFORE INSERT ON %1 FOR EACH ROW "
                           "SIGNAL SQLSTATE '42000' SET MESSAGE_TEXT = 'INSERT command denied'")
                .arg(QLatin1String(tabela)));
    }
    unsigned contador(const char *coluna) const
    {
        return valor(QStringLiteral("SELECT %1 FROM Config WHERE codstr = '0301'").arg(QLatin1String(coluna))).toUInt();
    }
    int produto(const char *valorUnitario, const char *qtde) const
    {
        ProdutoConvenio p;
        p.descricao = QStringLiteral("milho hibrido");
        p.valor = reais(valorUnitario);
        p.qtde = reais(qtde);
        p.vencimento = hoje.addDays(30);
        p.especie = 1;
        p.medida = 0;
        auto id = cadastraProduto(*conn, sessao, p);
        EXPECT_TRUE(id) << id.mensagem().toStdString();
        return *id;
    }
    NovoPedido pedido(int idProduto, const char *qtde, const char *valor, const char *entrada = "0.00") const
    {
        NovoPedido p;
        p.idProduto = idProduto;
        p.idSocio = 7;
        p.qtde = reais(qtde);
        p.valor = reais(valor);
        p.entrada = reais(entrada);
        p.data = hoje;
        // A fixed date far ahead, because the printed term spells it out and the test compares
        // that text.
        p.vencimento = QDate(2099, 3, 5);
        return p;
    }
    Resultado<PedidoFeito> paga(int idPedido, const char *v, FormaPedido forma = FormaPedido::Dinheiro)
    {
        PagamentoPedido p;
        p.idPedido = idPedido;
        p.valor = reais(v);
        p.forma = forma;
        p.data = hoje;
        return pagaPedido(*conn, sessao, p);
    }
};

TEST_F(Tesouraria, APayrollRunPaysEachSelectedRowAndRefusesBeforeWriting)
{
    poeSaldo(hoje.addDays(-10), hoje.addDays(-7), reais("5000.00"));
    // SetUp() filled the last seven days with 100.00 and the line above added the four before
    // them; this brings all to 5000.00, enough for the payroll.
    sql(QStringLiteral("UPDATE vCaixa SET caixa = 5000.00 WHERE codstr = '0301'"));
    std::vector<int> linhas;
    for (const char *s1 : {"1000.00", "1500.50", "800.00"}) {
        const int pessoa = novaPessoa(QStringLiteral("FUNC %1").arg(QLatin1String(s1)));
        ASSERT_TRUE(incluiNaFolha(*conn, sessao, pessoa, QStringLiteral("FUNC"), reais(s1), Money()));
        linhas.push_back(valor(QStringLiteral("SELECT MAX(id) FROM Folha")).toInt());
    }
    EXPECT_EQ(incluiNaFolha(*conn, sessao, 0, QString(), reais("1.00"), Money()).mensagem(),
              QStringLiteral("Você deve selecionar uma pessoa ou a pessoa informada não esta cadastrada!"));
    // Someone already on the payroll, used twice: without a wage the missing wage is reported
    // first, and only with 9.00 does the duplicate come up.
    const int repetida = valor(QStringLiteral("SELECT pessoa FROM Folha WHERE codStr = '0301' LIMIT 1")).toInt();
    EXPECT_EQ(incluiNaFolha(*conn, sessao, repetida, QString(), Money(), Money()).mensagem(),
              QStringLiteral("Você deve informar ao menos algum Salário!"));
    EXPECT_EQ(incluiNaFolha(*conn, sessao, repetida, QString(), reais("9.00"), Money()).mensagem(),
              QStringLiteral("Esta pessoa ja esta cadastrada na Folha de Pagamento!"));

    PagamentoFolha f;
    f.linhas = linhas;
    f.mes = 3;
    f.ano = 2026;
    f.pagamento = pagamento::dinheiro;
    f.rubrica = 5;
    const struct {
        QDate data;
        std::vector<int> linhas;
    } recusas[] = {{QDate(), linhas}, {hoje.addDays(1), linhas}, {hoje.addDays(-1), {}}};
    // Every refusal is tried in cash and by cheque. The cheque case matters because a cheque would
    // have to be stored along with the wages; the count below shows that neither was written for a
    // missing date, a future date or an empty selection.
    for (const auto &r : recusas) {
        PagamentoFolha errado = f;
        errado.data = r.data;
        errado.linhas = r.linhas;
        errado.pagamento = pagamento::dinheiro;
        EXPECT_FALSE(pagaFolha(*conn, sessao, errado));
        errado.pagamento = pagamento::cheque;
        errado.idConta = novaContaBancaria(QStringLiteral("9"));
        errado.numeroCheque = QStringLiteral("77");
        EXPECT_FALSE(pagaFolha(*conn, sessao, errado)) << r.linhas.size();
    }
    EXPECT_EQ(conta(QStringLiteral("Salarios")) + conta(QStringLiteral("Cheques")), 0);

    falhaAoInserirEm("Salarios");
    f.data = hoje.addDays(-1);
    // The wage rows cannot be inserted, so the cash taken out for them must come back: the balance
    // is still 5000.00.
    EXPECT_THROW((void)pagaFolha(*conn, sessao, f), db::Error);
    sql(QStringLiteral("DROP TRIGGER falhaTesouraria"));
    EXPECT_EQ(saldo(hoje), reais("5000.00"));

    auto pagos = pagaFolha(*conn, sessao, f);
    ASSERT_TRUE(pagos) << pagos.mensagem().toStdString();
    EXPECT_EQ(*pagos, 3);
    EXPECT_EQ(saldo(hoje.addDays(-2)), reais("5000.00"));
    // 1000.00 + 1500.50 + 800.00 = 3300.50, which leaves 1699.50 from the day of payment onwards;
    // the day before keeps its 5000.00.
    EXPECT_EQ(saldo(hoje.addDays(-1)), reais("1699.50"));
    EXPECT_EQ(saldo(hoje), reais("1699.50"));
    EXPECT_EQ(conta(QStringLiteral("Salarios"), QStringLiteral("pagamento = 'D' AND idPagamento = 0 AND tipoSal = 0")), 3);

    // This person was registered without a second wage, so the row is stored with 0 and marked by
    // tipoSal, and the cash does not move.
    f.salario2 = true;
    f.linhas = {linhas[0]};
    ASSERT_TRUE(pagaFolha(*conn, sessao, f));
    EXPECT_EQ(conta(QStringLiteral("Salarios"), QStringLiteral("salario = 0 AND tipoSal = 1")), 1);

    const int cheio = valor(QStringLiteral("SELECT id FROM Salarios WHERE salario = 1500.50")).toInt();
    ASSERT_TRUE(excluiSalario(*conn, sessao, cheio));
    // 1699.50 + 1500.50 = 3200.00. The second deletion must be refused, otherwise the wage would
    // be returned to the box twice.
    EXPECT_EQ(saldo(hoje), reais("3200.00"));
    EXPECT_FALSE(excluiSalario(*conn, sessao, cheio));
}

TEST_F(Tesouraria, AdvancesAreReceiptsOfTheirPartyWithTheNumberTheyStored)
{
    const int conta7 = novaContaBancaria(QStringLiteral("55"));
    Adiantamento a;
    a.parte = parte::socio;
    a.idNome = 7;
    a.valor = reais("50.00");
    a.data = hoje;
    a.rubrica = 9;
    auto socio = pagaAdiantamento(*conn, sessao, a);
    ASSERT_TRUE(socio) << socio.mensagem().toStdString();
    auto outra = novaConexao();
    // Another workstation takes 000101 between the two advances. The second must therefore carry
    // 000102, read from the counter when it is stored and not worked out from the first.
    ASSERT_TRUE(proximoRecibo(*outra, uniao, Lado::Saida, false));
    a.parte = parte::pessoa;
    a.valor = reais("100.00");
    // A transfer does not touch the box, so of the two advances only the member's 50.00 leaves it:
    // 100.00 − 50.00.
    a.pagamento = pagamento::transferencia;
    a.idConta = conta7;
    auto pessoa = pagaAdiantamento(*conn, sessao, a);
    ASSERT_TRUE(pessoa);
    EXPECT_EQ(socio->numero, QStringLiteral("000100"));
    EXPECT_EQ(pessoa->numero, QStringLiteral("000102"));
    for (const auto *r : {&*socio, &*pessoa}) {
        EXPECT_EQ(valor(QStringLiteral("SELECT nRecibo FROM Recibos WHERE id = %1 AND tipo = 'Z'").arg(r->id)).toUInt(), r->nRecibo);
        EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("dados = 'Recibo Saída: %1'").arg(r->numero)), 1);
    }
    // Both receipts have idNome 7 although they belong to different parties; the column `nome` is
    // what tells them apart, as the sum further down relies on.
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("tipo = 'Z' AND idNome = 7")), 2);
    EXPECT_EQ(saldo(hoje), reais("50.00"));

    Adiantamento q;
    q.rubrica = 11;
    q.valor = reais("20.00");
    q.data = hoje;
    // No party or name has been set yet, so the settlement is refused before anything is written.
    EXPECT_EQ(quitaAdiantamento(*conn, sessao, q).mensagem(), QStringLiteral("O nome escolhido esta em branco ou é inválido!"));
    q.parte = parte::socio;
    q.idNome = 7;
    ASSERT_TRUE(quitaAdiantamento(*conn, sessao, q));
    q.valor = reais("30.00");
    ASSERT_TRUE(quitaAdiantamento(*conn, sessao, q));
    // The settlements of 20.00 and 30.00 bring the cash from 50.00 back to 100.00, and for the
    // member 50 − 20 − 30 leaves nothing open. The person's advance of 100.00 is outside that sum.
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(IF(tipo = 'Z', valor, -valor)) FROM Recibos WHERE nome = 'S' AND idNome = 7 AND status = 0"))
                  .toString(),
              QStringLiteral("0.00"));
    a.data = hoje.addDays(1);
    // Back to cash, so that the date of tomorrow is what decides the refusal and not the bank
    // account.
    a.pagamento = pagamento::dinheiro;
    EXPECT_FALSE(pagaAdiantamento(*conn, sessao, a));
}

TEST_F(Tesouraria, CashMovementsPostAndReverseOnTheirDate)
{
    const int c1 = novaContaBancaria(QStringLiteral("1"));
    // The last column is the balance after that row, so the rows depend on their order: 100 + 1 +
    // 5 − 30 = 76. A withdrawal and a cashed cheque bring money into the box and a deposit takes
    // it out. Amounts under 1.00 and cheque numbers with a letter or with ten digits are refused
    // and leave the balance alone.
    const struct {
        int tipo;
        const char *valor;
        const char *cheque;
        bool aceito;
        const char *saldo;
    } casos[] = {
        {movimento::saque, "0.99", "", false, "100.00"},
        {movimento::saque, "1.00", "", true, "101.00"},
        {movimento::cheque, "5.00", "12a", false, "101.00"},
        {movimento::cheque, "5.00", "1234567890", false, "101.00"},
        {movimento::cheque, "5.00", "123", true, "106.00"},
        {movimento::deposito, "30.00", "", true, "76.00"},
    };
    for (const auto &caso : casos) {
        MovimentoCaixa m{caso.tipo, c1, reais(caso.valor), hoje.addDays(-3), QLatin1String(caso.cheque)};
        EXPECT_EQ(bool(registraMovimento(*conn, sessao, m)), caso.aceito) << caso.valor << caso.cheque;
        EXPECT_EQ(saldo(hoje.addDays(-3)), reais(caso.saldo));
        // The movement is dated three days ago, and its effect must reach every later balance,
        // today's included.
        EXPECT_EQ(saldo(hoje), reais(caso.saldo));
    }
    EXPECT_EQ(registraMovimento(*conn, sessao, {movimento::saque, c1, reais("0.99"), hoje, {}}).mensagem(),
              QStringLiteral("O valor da transação esta incorreto!"));
    const int deposito = valor(QStringLiteral("SELECT id FROM Movimentacao WHERE tipo = 2")).toInt();
    ASSERT_TRUE(excluiMovimento(*conn, sessao, deposito));
    // Undoing the deposit returns its 30.00: 76.00 + 30.00. A second deletion finds nothing to
    // undo and must not add them again.
    EXPECT_EQ(saldo(hoje), reais("106.00"));
    EXPECT_FALSE(excluiMovimento(*conn, sessao, deposito));

    auto t = registraTransferencia(*conn, sessao, c1, c1, reais("10.00"), hoje);
    ASSERT_TRUE(t);
    ASSERT_TRUE(excluiTransferencia(*conn, sessao, *t));
    // A transfer moves money between bank accounts, so neither making nor deleting it changes the
    // box.
    EXPECT_EQ(saldo(hoje), reais("106.00"));

    falhaAoInserirEm("Movimentacao");
    EXPECT_THROW((void)registraMovimento(*conn, sessao, {movimento::saque, c1, reais("9.00"), hoje, {}}), db::Error);
    // Had the cash been posted without its movement row, this would be 115.00.
    EXPECT_EQ(saldo(hoje), reais("106.00"));
}

TEST_F(Tesouraria, StockIsCheckedUnderTheProductsLock)
{
    const int id = produto("1.00", "100.00");
    auto outra = novaConexao();
    EXPECT_FALSE(registraPedido(*conn, sessao, pedido(id, "120.00", "120.00")));
    ASSERT_TRUE(registraPedido(*conn, sessao, pedido(id, "60.00", "60.00")));
    // 100 − 60 leaves 40, too little for another 60, even though the request comes over a second
    // connection.
    EXPECT_EQ(registraPedido(*outra, sessao, pedido(id, "60.00", "60.00")).mensagem(),
              QStringLiteral("A quantidade desse pedido ultrapassa a quantidade disponível desse produto!"));
    EXPECT_EQ(textoDisponivel(estoque(*conn, id).disponivel), QStringLiteral("40,00"));
    EXPECT_EQ(textoDisponivel(reais("-1.00")), QStringLiteral("Estoque não informado"));
    // 3.33 × 3.33 is 11.0889, rounded to the cent.
    EXPECT_EQ(valorDoPedido(reais("3.33"), reais("3.33")), reais("11.09"));
}

// Two workstations act on one product or one order while a third holds its
// row: both have read before they queue on it, and the one served second
// must see what the first one stored.
TEST_F(Tesouraria, TwoWorkstationsAtOnceNeitherOversellTheStockNorOverpayAnOrder)
{
    const int id = produto("1.00", "100.00");
    auto pedidoPago = registraPedido(*conn, sessao, pedido(id, "10.00", "100.00"));
    ASSERT_TRUE(pedidoPago) << pedidoPago.mensagem().toStdString();
    const struct {
        QString trava;
        std::function<Resultado<PedidoFeito>(db::Connection &)> acao;
        QString recusa;
    } casos[] = {
        {QStringLiteral("SELECT id FROM PedidosS WHERE id = %1 FOR UPDATE").arg(id),
         [&](db::Connection &c) { return registraPedido(c, sessao, pedido(id, "50.00", "50.00")); },
         QStringLiteral("A quantidade desse pedido ultrapassa a quantidade disponível desse produto!")},
        {QStringLiteral("SELECT id FROM Pedidos WHERE id = %1 FOR UPDATE").arg(pedidoPago->idPedido),
         [&](db::Connection &c) {
             PagamentoPedido p;
             p.idPedido = pedidoPago->idPedido;
             // The order is worth 100.00. One payment of 60.00 fits; a second would bring it to
             // 120.00.
             p.valor = reais("60.00");
             p.data = hoje;
             return pagaPedido(c, sessao, p);
         },
         QStringLiteral("Esse valor ultrapassa o valor devido pelo Sócio.")},
    };
    for (const auto &caso : casos) {
        auto trava = novaConexao();
        trava->exec(QStringLiteral("START TRANSACTION"));
        // The row lock lasts until this connection's COMMIT, so both threads pile up behind it.
        trava->select(caso.trava);
        auto a = novaConexao();
        auto b = novaConexao();
        QString ra, rb;
        auto resposta = [](const Resultado<PedidoFeito> &r) { return r ? QStringLiteral("ok") : r.mensagem(); };
        std::thread ta([&] { ra = resposta(caso.acao(*a)); });
        std::thread tb([&] { rb = resposta(caso.acao(*b)); });
        // Gives both threads time to do their first reads and reach the locked row. With a shorter
        // pause one could start after the other had finished, and the case would no longer test
        // the stale read.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        trava->exec(QStringLiteral("COMMIT"));
        ta.join();
        tb.join();
        QStringList obtido{ra, rb}, esperado{QStringLiteral("ok"), caso.recusa};
        // Either thread may be served first, so the answers are sorted and compared as a pair: one
        // success and one refusal, whichever got it.
        obtido.sort();
        esperado.sort();
        EXPECT_EQ(obtido, esperado) << caso.trava.toStdString();
    }
    EXPECT_EQ(estoque(*conn, id).disponivel, reais("40.00"));
    EXPECT_EQ(pagoDoPedido(*conn, pedidoPago->idPedido), reais("60.00"));
}

TEST_F(Tesouraria, AnOrderWithADownPaymentPrintsItsDebtAndIsPaidInCents)
{
    const int id = produto("50.00", "100.00");
    // The counter holds the next number to be given, so its value before the order is the number
    // the down payment's receipt must carry.
    const unsigned antes = contador("reciboE");
    auto feito = registraPedido(*conn, sessao, pedido(id, "10.00", "500.00", "200.00"));
    ASSERT_TRUE(feito) << feito.mensagem().toStdString();
    EXPECT_EQ(feito->numero, formataRecibo(antes));
    // The 200.00 paid down enters the box, 100 + 200 = 300. The 300,00 in the term below is
    // another amount, the debt of 500 − 200.
    EXPECT_EQ(saldo(hoje), reais("300.00"));
    const auto termo = termoDoPedido(*conn, sessao, feito->idPedido, false);
    ASSERT_TRUE(termo);
    EXPECT_TRUE(termo->declaracao.contains(QStringLiteral("a quantia de 10,00 SACAS de MILHO HIBRIDO")));
    EXPECT_TRUE(termo->declaracao.endsWith(
        QStringLiteral("o valor de R$300,00 até o último dia do vencimento no dia 05 de março de 2099.")));
    EXPECT_TRUE(termo->declaracao.contains(QStringLiteral("estabelacido no CNPJ:12.345.678/0001-95")));
    EXPECT_TRUE(termoDoPedido(*conn, sessao, feito->idPedido, true)->declaracao.contains(QStringLiteral("10,00 Sacas de")));
    EXPECT_EQ(excluiPedido(*conn, sessao, feito->idPedido).mensagem(),
              QStringLiteral("Esse pedido já tem pagamentos efetuados e não pode ser excluído!"));

    // A settlement by agreement has to cover the whole debt, which is 300.00 here.
    EXPECT_EQ(paga(feito->idPedido, "150.00", FormaPedido::Acordo).mensagem(),
              QStringLiteral("Para utilizar essa forma de quitação, o pagmento deve ser do valor total!"));

    // Once the down payment's receipt is deleted the order owes its whole value.
    ASSERT_TRUE(excluiRecibo(*conn, sessao, Lado::Entrada, feito->idRecibo, QStringLiteral("engano")));
    EXPECT_EQ(pagoDoPedido(*conn, feito->idPedido), Money());
    ASSERT_TRUE(paga(feito->idPedido, "500.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Pedidos WHERE id = %1").arg(feito->idPedido)).toInt(), 1);
    // The receipt of the payment just made. Deleting it must also reopen the order, hence the
    // status back at 0.
    ASSERT_TRUE(excluiRecibo(*conn, sessao, Lado::Entrada,
                             valor(QStringLiteral("SELECT MAX(idRecibo) FROM PagPedidos")).toInt(), QStringLiteral("engano")));
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Pedidos WHERE id = %1").arg(feito->idPedido)).toInt(), 0);

    const int outro = produto("300.30", "10.00");
    auto segundo = registraPedido(*conn, sessao, pedido(outro, "1.00", "300.30"));
    ASSERT_TRUE(segundo);
    // Without a down payment no receipt is issued, and the id stays 0.
    EXPECT_EQ(segundo->idRecibo, 0);
    ASSERT_TRUE(paga(segundo->idPedido, "100.10"));
    // 100.10 + 200.20 must equal 300.30 exactly for the agreement to count as the whole debt and
    // for the order to close. Binary fractions cannot hold these amounts exactly, so the sum has
    // to be done in cents; after it even 0.01 is too much.
    ASSERT_TRUE(paga(segundo->idPedido, "200.20", FormaPedido::Acordo));
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Pedidos WHERE id = %1").arg(segundo->idPedido)).toInt(), 1);
    EXPECT_EQ(paga(segundo->idPedido, "0.01").mensagem(), QStringLiteral("Esse valor ultrapassa o valor devido pelo Sócio."));
}

TEST_F(Tesouraria, AFailedPaymentLeavesNoRowAndTheCountersAsTheyWere)
{
    const int id = produto("50.00", "100.00");
    auto feito = registraPedido(*conn, sessao, pedido(id, "10.00", "500.00"));
    ASSERT_TRUE(feito);
    const unsigned antes = contador("reciboE");
    // Both calls below need a row in PagPedidos, the payment directly and the new order through
    // its down payment of 10.00, so both fail after part of their work.
    falhaAoInserirEm("PagPedidos");
    EXPECT_THROW((void)paga(feito->idPedido, "100.00"), db::Error);
    EXPECT_THROW((void)registraPedido(*conn, sessao, pedido(id, "1.00", "50.00", "10.00")), db::Error);
    // A counter that had moved on would leave a gap in the receipt numbers. The single order
    // counted below is the one registered before the trigger, and the cash is still the initial
    // 100.00.
    EXPECT_EQ(contador("reciboE"), antes);
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")), 0);
    EXPECT_EQ(conta(QStringLiteral("Pedidos"), QStringLiteral("codStr = '0301'")), 1);
    EXPECT_EQ(saldo(hoje), reais("100.00"));
}

} // namespace
} // namespace qrv::cashbook::teste

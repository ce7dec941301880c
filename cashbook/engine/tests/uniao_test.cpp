// Every write of the cash book, given the rows of another union (its party,
// account, rubric, company, member, product, receipt, bill, payroll row,
// movement or order), is refused and leaves every table as it was: the other
// union is unchanged and nothing of ours points at it. Deleting a receipt
// through the other side's call is refused too.
#include "cashbook/engine/adiantamentos.h"
#include "cashbook/engine/baixas.h"
#include "cashbook/engine/cadastros.h"
#include "cashbook/engine/convenios.h"
#include "cashbook/engine/correcao_caixa.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/folha.h"
#include "cashbook/engine/movimentos.h"
#include "cashbook/engine/notas.h"
#include "cashbook/engine/plano_contas.h"
#include "tests/support/livro_caixa_fixture.h"

#include <functional>

namespace qrv::cashbook::teste {
namespace {

const QString outra = QStringLiteral("0302");

// The tables the cash book writes, and the registers it points at.
const char *const tabelas =
    "Recibos, Produtos, Adicional, Cheques, Divide, TransAcu, Notas, ProdutosN, Folha, Salarios, Movimentacao, "
    "vCaixa, PedidosS, Pedidos, PagPedidos, Pessoas, Empresas, Contas, DADOS, RubricaS, RubricaE, HistoricoDelete, Log";

// Turns a result into text the table below can test with isEmpty(): empty means the write was
// accepted, anything else that it was refused. A refusal that carries no message gets a
// placeholder, otherwise its empty text would read as an acceptance.
template <class T> QString recusada(const Resultado<T> &r)
{
    if (r.ok())
        return QString();
    return r.mensagem().isEmpty() ? QStringLiteral("(recusa sem mensagem)") : r.mensagem();
}

// Holds two parallel sets of rows, ours under '0301' and the other union's under '0302' in dela.
// SetUp plants both, the small builders below make requests from our rows, and a test swaps in an
// id from dela where it wants a refusal. somas() then tells whether any listed table changed.
class Uniao : public LivroCaixa {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the rest of this method works through its helpers and
        // the rows planted here are added to what it prepared.
        LivroCaixa::SetUp();
        // Clears what an earlier test may have left before the rows are planted again. ProdutosN
        // and PagPedidos are emptied whole, without a union filter. Dependent inserts come later,
        // so nothing planted below is lost here. INSERT IGNORE leaves species 1 alone when it
        // already exists; both products below refer to it.
        sql(QStringLiteral("DELETE FROM Recibos WHERE codStr = '0302'; DELETE FROM Notas WHERE codStr IN ('0301', '0302');"
                           "DELETE FROM ProdutosN; DELETE FROM Folha WHERE codStr IN ('0301', '0302');"
                           "DELETE FROM Salarios WHERE codStr IN ('0301', '0302');"
                           "DELETE FROM Movimentacao WHERE codstr IN ('0301', '0302');"
                           "DELETE FROM Pedidos WHERE codStr IN ('0301', '0302'); DELETE FROM PagPedidos;"
                           "DELETE FROM PedidosS WHERE CodStr IN ('0301', '0302');"
                           "DELETE FROM Contas WHERE codStr = '0302'; DELETE FROM DADOS WHERE cod IN ('0301', '0302');"
                           "DELETE FROM RubricaS WHERE codstr = '0302'; DELETE FROM RubricaE WHERE codstr = '0302';"
                           "DELETE FROM vCaixa WHERE codstr = '0302';"
                           "INSERT IGNORE INTO Especies (Id, Nome) VALUES (1, 'MILHO');"));
        // The settlement, payroll and order builders date their requests hoje, the last day of
        // this range.
        poeSaldo(hoje.addDays(-3), hoje, reais("500.00"));

        // Ours: a person, a company, a member, an account, a product.
        pessoa = novaPessoa(QStringLiteral("ANA"));
        empresa = novaEmpresa(QStringLiteral("LOJA"));
        // Goes into our settlements, transfers and deposits; dela.conta takes its place where a
        // case needs a foreign account.
        conta = novaContaBancaria(QStringLiteral("111"));
        // DADOS is the member register, and unlike most of the tables here it keeps the union in a
        // column named cod. The order below and novoPedido() both need this id.
        socio = insere(QStringLiteral("INSERT INTO DADOS (cod, nome) VALUES ('0301', 'JOSE')"));
        // The expiry in 2100 keeps the product from running out of date on whatever day the tests
        // run. Its price of 10 is what the order below and novoPedido() multiply by their
        // quantity.
        produto = insere(QStringLiteral("INSERT INTO PedidosS (CodStr, Descricao, Valor, Qtde, Especie, Medida, Vencimento, Status) "
                                        "VALUES ('0301', 'MILHO', 10, 100, 1, 0, '2100-12-30', 0)"));
        // Comes after the product and the member because it stores both ids. Its numbers agree
        // with the product: 10 units at 10 make the 100 in Valor. The case that pays this order
        // into a foreign account relies on it being a valid order of ours.
        pedido = insere(QStringLiteral("INSERT INTO Pedidos (codStr, idPedidoS, idSocio, Valor, Qtde, Data, Status) "
                                       "VALUES ('0301', %1, %2, 100, 10, CURDATE(), 0)")
                            .arg(produto)
                            .arg(socio));
        // Payment 'A' makes this an accumulated receipt, which is what quitaRecibos settles. Its
        // 20 must stay equal to the 20.00 in quitacao(), or the accepted settlement in the second
        // test would no longer pay the exact amount.
        acumulado = insere(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) "
                                          "VALUES ('0301', 90, 'S', 'P', %1, 'A', CURDATE(), 20)")
                               .arg(pessoa));
        // An income receipt, type 'E'. The first test tries to delete it through Lado::Saida and
        // expects a refusal; the second deletes it through Lado::Entrada.
        entrada = insere(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) "
                                        "VALUES ('0301', 91, 'E', 'P', %1, 'D', CURDATE(), 30)")
                             .arg(pessoa));
        // Type 'Z' is an advance, which belongs to the expense side although its type is not 'S'.
        // Deleting it has to be refused through Lado::Entrada and accepted through Lado::Saida.
        saida = insere(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) "
                                      "VALUES ('0301', 92, 'Z', 'P', %1, 'D', CURDATE(), 40)")
                           .arg(pessoa));
        // Worth 25, not the 20 that quitacao() fills in, so a case that settles a bill has to
        // replace the amount together with the ids.
        notaAcumulada = insere(QStringLiteral("INSERT INTO Notas (codStr, status, idEmpresa, pagamento, data, valor, nDoc) "
                                              "VALUES ('0301', 0, %1, 'A', CURDATE(), 25, 'NF-A')")
                                   .arg(empresa));
        // The payroll row that folha() pays. It points at our person, so it has to follow the
        // insert of pessoa.
        linhaFolha = insere(QStringLiteral("INSERT INTO Folha (codStr, pessoa, nome, salario1) VALUES ('0301', %1, 'ANA', 900)")
                                .arg(pessoa));

        // Theirs: the same registers and one row of every kind a write acts on.
        dela.pessoa = insere(QStringLiteral("INSERT INTO Pessoas (codStr, nome) VALUES ('0302', 'BETO')"));
        dela.empresa = insere(QStringLiteral("INSERT INTO Empresas (codStr, nome) VALUES ('0302', 'MERCADO')"));
        dela.conta = insere(QStringLiteral("INSERT INTO Contas (conta, ag, banco, codStr) VALUES ('999', '1', 'B', '0302')"));
        dela.socio = insere(QStringLiteral("INSERT INTO DADOS (cod, nome) VALUES ('0302', 'MARIA')"));
        // Expense and income rubrics live in separate tables, so each side needs its own foreign
        // row: rubricaS goes with Lado::Saida and rubricaE with Lado::Entrada.
        dela.rubricaS = insere(QStringLiteral("INSERT INTO RubricaS (codstr, pai, rubrica, descricao) VALUES ('0302', 1, '050', 'DELA')"));
        dela.rubricaE = insere(QStringLiteral("INSERT INTO RubricaE (codstr, pai, rubrica, descricao) VALUES ('0302', 1, '050', 'DELA')"));
        dela.produto = insere(QStringLiteral("INSERT INTO PedidosS (CodStr, Descricao, Valor, Qtde, Especie, Medida, Vencimento, Status) "
                                             "VALUES ('0302', 'SOJA', 10, 100, 1, 0, '2100-12-30', 0)"));
        // Built like our own order, 10 units at 10 for 100, but with both the product and the
        // member taken from dela, so the row is consistent within the other union.
        dela.pedido = insere(QStringLiteral("INSERT INTO Pedidos (codStr, idPedidoS, idSocio, Valor, Qtde, Data, Status) "
                                            "VALUES ('0302', %1, %2, 100, 10, CURDATE(), 0)")
                                 .arg(dela.produto)
                                 .arg(dela.socio));
        // A cash receipt, payment 'D', aimed at excluiRecibo. The accumulated one after it is
        // aimed at excluiAcumulado and quitaRecibos, so each call meets a row of the kind it
        // handles and not merely one of the wrong payment.
        dela.recibo = insere(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) "
                                            "VALUES ('0302', 5, 'S', 'P', %1, 'D', CURDATE(), 10)")
                                 .arg(dela.pessoa));
        dela.acumulado = insere(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) "
                                               "VALUES ('0302', 6, 'S', 'P', %1, 'A', CURDATE(), 20)")
                                    .arg(dela.pessoa));
        // An open bill carries only its union and status: no company, payment, date or amount yet.
        // Those are what cadastraNota supplies when it registers the bill.
        dela.notaAberta = insere(QStringLiteral("INSERT INTO Notas (codStr, status) VALUES ('0302', 0)"));
        // ProdutosN has no union column in this insert; the item belongs to the other union only
        // through idNota. One unit at 5 makes 5.00, the same amount cadastro() states, so the
        // registering case does not differ in its total.
        dela.item = insere(QStringLiteral("INSERT INTO ProdutosN (idNota, quantidade, valor, idRubrica) VALUES (%1, 1, 5, 3)")
                               .arg(dela.notaAberta));
        // Registered and paid in cash, for excluiNota. The accumulated bill that follows serves
        // excluiNotaAcumulada and quitaNotas, and its 25 is the amount the settling case passes.
        dela.nota = insere(QStringLiteral("INSERT INTO Notas (codStr, status, idEmpresa, pagamento, data, valor, nDoc) "
                                          "VALUES ('0302', 0, %1, 'D', CURDATE(), 15, 'NF-D')")
                               .arg(dela.empresa));
        dela.notaAcumulada = insere(QStringLiteral("INSERT INTO Notas (codStr, status, idEmpresa, pagamento, data, valor, nDoc) "
                                                   "VALUES ('0302', 0, %1, 'A', CURDATE(), 25, 'NF-A')")
                                        .arg(dela.empresa));
        dela.folha = insere(QStringLiteral("INSERT INTO Folha (codStr, pessoa, nome, salario1) VALUES ('0302', %1, 'BETO', 800)")
                                .arg(dela.pessoa));
        // The nome column of Salarios receives the person's id here, not a name as in Folha. Month
        // 1 of 2026 is also the month that folha() pays.
        dela.salario = insere(QStringLiteral("INSERT INTO Salarios (codStr, nome, salario, tipoSal, mes, ano, data, pagamento, rubrica) "
                                             "VALUES ('0302', %1, 800, 0, 1, 2026, CURDATE(), 'D', 9)")
                                  .arg(dela.pessoa));
        dela.movimento = insere(QStringLiteral("INSERT INTO Movimentacao (codstr, tipo, contaO, data, valor) "
                                               "VALUES ('0302', 0, %1, CURDATE(), 50)")
                                    .arg(dela.conta));
        // QString::arg replaces every occurrence of the lowest-numbered marker, so the single call
        // fills both contaO and contaD. A second arg call would find no marker left.
        dela.transferencia = insere(QStringLiteral("INSERT INTO Movimentacao (codstr, tipo, contaO, contaD, data, valor) "
                                                   "VALUES ('0302', 5, %1, %1, CURDATE(), 50)")
                                        .arg(dela.conta));
        // Thirty days back lies outside the range given to poeSaldo for our union. The correction
        // case passes this date with 70.00, the amount stored here, so the figures match and the
        // row's union is what sets it apart.
        dela.diaDoCaixa = hoje.addDays(-30);
        sql(QStringLiteral("INSERT INTO vCaixa (codstr, data, caixa) VALUES ('0302', '%1', 70)")
                .arg(dela.diaDoCaixa.toString(Qt::ISODate)));
    }

    // Plants a row through the server's admin connection, not through the engine calls under test,
    // which is how rows of another union can be made at all. Returns the auto-increment id the
    // insert generated, so the statement should add exactly one row to a table that has such a
    // key.
    int insere(const QString &sqlTexto) const
    {
        sql(QString());
        return int(test::sharedServer().admin().exec(sqlTexto).insertId);
    }

    // Takes a fingerprint of every table in tabelas, one "table=checksum" entry each, in the order
    // listed. Two equal lists mean the same contents, and when they differ the test output shows
    // which table moved. Log is on the list, so a refusal that wrote a log row would count as a
    // change. Names must match the schema: CHECKSUM TABLE yields NULL for a missing table, which
    // would compare equal every time.
    QStringList somas() const
    {
        sql(QString());
        const db::ResultSet r = test::sharedServer().admin().select(QStringLiteral("CHECKSUM TABLE ") +
                                                                    QString::fromLatin1(tabelas));
        QStringList s;
        for (const auto &row : r.rows)
            s << row[0].toString() + QLatin1Char('=') + row[1].toString();
        return s;
    }

    // This and the builders after it return a fresh request by value, filled with our own rows. A
    // case can therefore overwrite one field without affecting the next case.
    NovoRecibo recibo(Lado lado) const { return reciboDeDez(pessoa, lado); }
    Adiantamento adiantamento() const { return adiantamentoDeDez(pessoa, 11); }
    // The account and the cheque number are filled in whatever the form, so switching between
    // cash, cheque and deposit needs no further fields. A split does: its case also sets deposito
    // and idContaDeposito. For bills, both ids and valor must be replaced, since the defaults
    // describe our accumulated receipt of 20.00.
    Quitacao quitacao(FormaQuitacao forma) const
    {
        Quitacao q;
        q.ids = {acumulado};
        q.data = hoje;
        q.valor = reais("20.00");
        q.forma = forma;
        q.idConta = conta;
        q.numeroCheque = QStringLiteral("123");
        return q;
    }
    // Pays our one payroll row in cash, which needs no account. Cases that choose transfer or
    // cheque have to add idConta themselves, and a cheque also its number.
    PagamentoFolha folha() const
    {
        PagamentoFolha f;
        f.linhas = {linhaFolha};
        f.mes = 1;
        f.ano = 2026;
        f.data = hoje;
        f.pagamento = pagamento::dinheiro;
        f.rubrica = 9;
        return f;
    }
    // Only the bill id comes from the caller; company, payment and date are valid for our union.
    // With dela.notaAberta passed in, the bill itself is the one foreign thing in the request.
    CadastroNota cadastro(int idNota) const
    {
        CadastroNota n;
        n.idNota = idNota;
        n.idEmpresa = empresa;
        n.pagamento = pagamento::dinheiro;
        n.data = hoje;
        n.valor = reais("5.00");
        n.nDoc = QStringLiteral("NF-1");
        return n;
    }
    // One unit at the product's price of 10 gives 10.00, due in 30 days and without a down
    // payment. Cases that want one add entrada, deposito and idConta.
    NovoPedido novoPedido() const
    {
        NovoPedido p;
        p.idProduto = produto;
        p.idSocio = socio;
        p.qtde = reais("1.00");
        p.valor = reais("10.00");
        p.data = hoje;
        p.vencimento = hoje.addDays(30);
        return p;
    }

    // Ids of our rows, filled by SetUp. Inside this class conta means the bank account's id and
    // hides the counting helper of the same name that other tests of the cash book call with a
    // table and a condition.
    int pessoa = 0, empresa = 0, conta = 0, socio = 0, produto = 0, pedido = 0;
    int acumulado = 0, entrada = 0, saida = 0, notaAcumulada = 0, linhaFolha = 0;
    // The field names repeat those above on purpose of comparison: pessoa is ours, dela.pessoa is
    // theirs. A field added here must also be filled in SetUp. Left at 0 it would name no row of
    // the other union, and a case using it could be refused simply because nothing was found.
    struct {
        int pessoa = 0, empresa = 0, conta = 0, socio = 0, rubricaS = 0, rubricaE = 0, produto = 0, pedido = 0;
        int recibo = 0, acumulado = 0, notaAberta = 0, item = 0, nota = 0, notaAcumulada = 0, folha = 0, salario = 0;
        int movimento = 0, transferencia = 0;
        // A cash day is addressed by its date, not by an id, so this is what corrigeCaixa
        // receives.
        QDate diaDoCaixa;
    } dela;
};

// Runs a table of writes, each built from a valid request of ours with a foreign row put in. A
// case passes only if the call gives a non-empty answer and the checksums before and after are
// equal. Since refused writes change nothing, all cases can share one SetUp and their order does
// not matter.
TEST_F(Uniao, EveryWriteGivenAnotherUnionsRowsIsRefusedAndChangesNothing)
{
    db::Connection &c = *conn;
    const app::Sessao &s = sessao;
    // A void call has no refusal to show: the tables say what it did.
    const QString semResposta = QStringLiteral("(sem resposta)");
    // Each lambda runs only when the loop calls it, and captures by reference, so c, s and
    // semResposta must outlive the table. In the first case, recibo(Lado::Saida) is valid for
    // pessoa, idNome is changed to dela.pessoa, and recusada() returns the refusal's message. Two
    // cases use no foreign row at all: they delete our entrada and saida through the opposite
    // side. A new case should keep every other field valid, so that the refusal can be put down to
    // the one that was swapped.
    const struct Caso {
        const char *nome;
        std::function<QString()> chama;
    } casos[] = {
        {"receipt to their person", [&] { auto r = recibo(Lado::Saida); r.idNome = dela.pessoa; return recusada(emiteRecibo(c, s, r)); }},
        {"receipt to their member", [&] { auto r = recibo(Lado::Entrada); r.parte = parte::socio; r.idNome = dela.socio; return recusada(emiteRecibo(c, s, r)); }},
        {"receipt to their company", [&] { auto r = recibo(Lado::Saida); r.parte = parte::empresa; r.idNome = dela.empresa; return recusada(emiteRecibo(c, s, r)); }},
        {"Pix receipt on their account", [&] { auto r = recibo(Lado::Entrada); r.pagamento = pagamento::pix; r.idConta = dela.conta; return recusada(emiteRecibo(c, s, r)); }},
        {"cheque on their account", [&] { auto r = recibo(Lado::Saida); r.pagamento = pagamento::cheque; r.idConta = dela.conta; r.numeroCheque = QStringLiteral("7"); return recusada(emiteRecibo(c, s, r)); }},
        {"bank bill on their account", [&] { auto r = recibo(Lado::Entrada); r.pagamento = pagamento::boleto; r.idConta = dela.conta; return recusada(emiteRecibo(c, s, r)); }},
        {"expense item on their rubric", [&] { auto r = recibo(Lado::Saida); r.itens[0].idRubrica = dela.rubricaS; return recusada(emiteRecibo(c, s, r)); }},
        {"income item on their rubric", [&] { auto r = recibo(Lado::Entrada); r.itens[0].idRubrica = dela.rubricaE; return recusada(emiteRecibo(c, s, r)); }},
        {"item linked to their company", [&] { auto r = recibo(Lado::Saida); r.itens[0].idEmpresa = dela.empresa; return recusada(emiteRecibo(c, s, r)); }},
        {"advance to their person", [&] { auto a = adiantamento(); a.idNome = dela.pessoa; return recusada(pagaAdiantamento(c, s, a)); }},
        {"advance repaid into their account", [&] { auto a = adiantamento(); a.rubrica = 11; a.pagamento = pagamento::transferencia; a.idConta = dela.conta; return recusada(quitaAdiantamento(c, s, a)); }},
        {"settling their receipt", [&] { auto q = quitacao(FormaQuitacao::Dinheiro); q.ids = {dela.acumulado}; return recusada(quitaRecibos(c, s, q)); }},
        {"settling by cheque on their account", [&] { auto q = quitacao(FormaQuitacao::Cheque); q.idConta = dela.conta; return recusada(quitaRecibos(c, s, q)); }},
        {"settling by deposit into their account", [&] { auto q = quitacao(FormaQuitacao::Deposito); q.idConta = dela.conta; return recusada(quitaRecibos(c, s, q)); }},
        {"a split's deposit into their account", [&] { auto q = quitacao(FormaQuitacao::Dividir); q.deposito = q.valor; q.idContaDeposito = dela.conta; return recusada(quitaRecibos(c, s, q)); }},
        {"deleting their accumulated receipt", [&] { return recusada(excluiAcumulado(c, s, dela.acumulado)); }},
        {"deleting their receipt", [&] { return recusada(excluiRecibo(c, s, Lado::Saida, dela.recibo, QStringLiteral("x"))); }},
        {"our income receipt through the expense side", [&] { return recusada(excluiRecibo(c, s, Lado::Saida, entrada, QStringLiteral("x"))); }},
        {"our advance through the income side", [&] { return recusada(excluiRecibo(c, s, Lado::Entrada, saida, QStringLiteral("x"))); }},
        {"deleting their person", [&] { return recusada(excluiCadastro(c, s, Cadastro::Pessoas, dela.pessoa)); }},
        {"deleting their company", [&] { return recusada(excluiCadastro(c, s, Cadastro::Empresas, dela.empresa)); }},
        {"deleting their account", [&] { return recusada(excluiCadastro(c, s, Cadastro::Contas, dela.conta)); }},
        {"editing their person", [&] { return recusada(alteraCadastro(c, s, Cadastro::Pessoas, dela.pessoa, QStringLiteral("nome"), QStringLiteral("X"))); }},
        {"editing their account", [&] { return recusada(alteraCadastro(c, s, Cadastro::Contas, dela.conta, QStringLiteral("conta"), QStringLiteral("X"))); }},
        {"deleting their product", [&] { return recusada(excluiProduto(c, s, dela.produto)); }},
        {"an order of their product", [&] { auto p = novoPedido(); p.idProduto = dela.produto; return recusada(registraPedido(c, s, p)); }},
        {"an order for their member", [&] { auto p = novoPedido(); p.idSocio = dela.socio; return recusada(registraPedido(c, s, p)); }},
        {"a down payment into their account", [&] { auto p = novoPedido(); p.entrada = reais("5.00"); p.deposito = true; p.idConta = dela.conta; return recusada(registraPedido(c, s, p)); }},
        {"paying their order", [&] { PagamentoPedido p; p.idPedido = dela.pedido; p.valor = reais("5.00"); p.data = hoje; return recusada(pagaPedido(c, s, p)); }},
        {"paying our order into their account", [&] { PagamentoPedido p; p.idPedido = pedido; p.valor = reais("5.00"); p.data = hoje; p.forma = FormaPedido::Deposito; p.idConta = dela.conta; return recusada(pagaPedido(c, s, p)); }},
        {"deleting their order", [&] { return recusada(excluiPedido(c, s, dela.pedido)); }},
        {"correcting their cash day", [&] { return recusada(corrigeCaixa(c, s, dela.diaDoCaixa, reais("70.00"), reais("1.00"))); }},
        {"their person on our payroll", [&] { return recusada(incluiNaFolha(c, s, dela.pessoa, QStringLiteral("BETO"), reais("1.00"), Money())); }},
        {"removing their payroll row", [&] { (void)excluiDaFolha(c, s, dela.folha); return semResposta; }},
        {"paying their payroll row", [&] { auto f = folha(); f.linhas = {dela.folha}; return recusada(pagaFolha(c, s, f)); }},
        {"payroll on their rubric", [&] { auto f = folha(); f.rubrica = dela.rubricaS; return recusada(pagaFolha(c, s, f)); }},
        {"payroll by transfer from their account", [&] { auto f = folha(); f.pagamento = pagamento::transferencia; f.idConta = dela.conta; return recusada(pagaFolha(c, s, f)); }},
        {"payroll by cheque on their account", [&] { auto f = folha(); f.pagamento = pagamento::cheque; f.idConta = dela.conta; f.numeroCheque = QStringLiteral("8"); return recusada(pagaFolha(c, s, f)); }},
        {"deleting their salary", [&] { return recusada(excluiSalario(c, s, dela.salario)); }},
        {"transfer from their account", [&] { return recusada(registraTransferencia(c, s, dela.conta, conta, reais("5.00"), hoje)); }},
        {"transfer into their account", [&] { return recusada(registraTransferencia(c, s, conta, dela.conta, reais("5.00"), hoje)); }},
        {"deleting their transfer", [&] { return recusada(excluiTransferencia(c, s, dela.transferencia)); }},
        {"cash movement on their account", [&] { MovimentoCaixa m; m.tipo = movimento::deposito; m.idConta = dela.conta; m.valor = reais("5.00"); m.data = hoje; return recusada(registraMovimento(c, s, m)); }},
        {"deleting their movement", [&] { return recusada(excluiMovimento(c, s, dela.movimento)); }},
        {"an item on their open bill", [&] { return recusada(incluiItemNota(c, s, dela.notaAberta, {1, reais("5.00"), 3})); }},
        {"a bill item on their rubric", [&] { return recusada(incluiItemNota(c, s, 0, {1, reais("5.00"), dela.rubricaS})); }},
        {"removing their bill's item", [&] { (void)excluiItemNota(c, s, dela.notaAberta, dela.item); return semResposta; }},
        {"discarding their open bill", [&] { (void)descartaNota(c, s, dela.notaAberta); return semResposta; }},
        {"registering their open bill", [&] { return recusada(cadastraNota(c, s, cadastro(dela.notaAberta))); }},
        {"deleting their bill", [&] { return recusada(excluiNota(c, s, dela.nota)); }},
        {"deleting their accumulated bill", [&] { return recusada(excluiNotaAcumulada(c, s, dela.notaAcumulada)); }},
        {"settling their bill", [&] { auto q = quitacao(FormaQuitacao::Dinheiro); q.ids = {dela.notaAcumulada}; q.valor = reais("25.00"); return recusada(quitaNotas(c, s, q)); }},
        {"settling our bill on their account", [&] { auto q = quitacao(FormaQuitacao::Deposito); q.ids = {notaAcumulada}; q.valor = reais("25.00"); q.idConta = dela.conta; return recusada(quitaNotas(c, s, q)); }},
        {"a rubric below theirs", [&] { return recusada(novaSubrubrica(c, s, Lado::Saida, dela.rubricaS)); }},
        {"renaming their rubric", [&] { return recusada(alteraDescricao(c, s, Lado::Entrada, dela.rubricaE, QStringLiteral("X"))); }},
        {"their rubric's reference", [&] { return recusada(alteraContabil(c, s, Lado::Saida, dela.rubricaS, QStringLiteral("1"))); }},
        {"deleting their rubric", [&] { return recusada(excluiRubrica(c, s, Lado::Saida, dela.rubricaS)); }},
    };
    for (const Caso &caso : casos) {
        // Taken again for each case, not once before the loop. If one write does get through, the
        // following cases compare against the tables as it left them, and the failure stays with
        // the case that caused it.
        const QStringList antes = somas();
        // This is where the write runs, so it has to stand between the two checksums. For the
        // calls whose result is discarded the text is the fixed semResposta, which always passes
        // here; for them the next check is the one that decides.
        EXPECT_FALSE(caso.chama().isEmpty()) << caso.nome << " was accepted";
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every case that fails.
        EXPECT_EQ(somas(), antes) << caso.nome;
    }
}

// The counterpart that gives the refusals their meaning: if our own rows were invalid, the first
// test could pass for unrelated reasons. It starts from freshly planted rows, but its calls run in
// sequence on the same data, so each one sees what the earlier ones wrote.
TEST_F(Uniao, TheSameWritesWithOurOwnRowsAreAccepted)
{
    // The fixture's own rows pass every check the refusals above rely on.
    auto r = recibo(Lado::Saida);
    // Pix needs an account, and the item is also linked to a company. One receipt thus covers the
    // accepted side of three refusals: the person, the account and the item's company.
    r.pagamento = pagamento::pix;
    r.idConta = conta;
    r.itens[0].idEmpresa = empresa;
    EXPECT_TRUE(emiteRecibo(*conn, sessao, r));
    // Settles the accumulated receipt of 20.00 by deposit into our account, both already filled in
    // by the builder.
    auto q = quitacao(FormaQuitacao::Deposito);
    EXPECT_TRUE(quitaRecibos(*conn, sessao, q));
    // The same two receipts that the first test sends through the wrong side, now each through its
    // own: 'E' as income, 'Z' as expense.
    EXPECT_TRUE(excluiRecibo(*conn, sessao, Lado::Entrada, entrada, QStringLiteral("x")));
    EXPECT_TRUE(excluiRecibo(*conn, sessao, Lado::Saida, saida, QStringLiteral("x")));
    auto f = folha();
    // folha() pays in cash and names no account, so a transfer needs both fields changed.
    f.pagamento = pagamento::transferencia;
    f.idConta = conta;
    EXPECT_TRUE(pagaFolha(*conn, sessao, f));
    // Origin and destination are the same account, which registraTransferencia accepts. A rule
    // that the two must differ would make this line fail, and a second account of ours would then
    // be needed.
    EXPECT_TRUE(registraTransferencia(*conn, sessao, conta, conta, reais("5.00"), hoje));
    auto p = novoPedido();
    // A down payment of 5.00 on an order of 10.00, deposited into our account. The refused case
    // sets the same three fields and differs only in taking dela.conta.
    p.entrada = reais("5.00");
    p.deposito = true;
    p.idConta = conta;
    EXPECT_TRUE(registraPedido(*conn, sessao, p));
}

} // namespace
} // namespace qrv::cashbook::teste

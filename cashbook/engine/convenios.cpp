/*
 * Carries an agreement from the product's stock through the members' orders to their payments, and
 * withdraws products and orders by changing their status instead of deleting rows. Registering or
 * paying an order checks the input first, then opens a transaction, takes a receipt number if one
 * is needed, locks the product or order row and checks the balances again under that lock. A
 * refusal returns before the commit. An order's status is 0 while open, 1 when paid in full and 5
 * when deleted; what has been paid is always summed from the payment rows, so cancelling a receipt
 * changes the balance without touching them.
 */
#include "cashbook/engine/convenios.h"

#include "app/caixa/saldo_diario.h"
#include "app/engine/gravacao.h"
#include "cashbook/engine/da_uniao.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/impressao.h"
#include "cashbook/engine/lancamento.h"
#include "cashbook/engine/letras.h"
#include "cashbook/engine/notas.h"
#include "cashbook/engine/numeracao.h"
#include "core/alterado.h"
#include "db/acao.h"
#include "db/transaction.h"

#include <array>

namespace qrv::cashbook {

namespace {

const QString contaInvalida = QStringLiteral("A conta escolhida esta em branco ou é inválida!");
// The limits are compared with QString::size before anything is written, so a text that is too
// long is refused with a message and never reaches the statement.
constexpr int larguraDescricao = 150;
constexpr int larguraContabil = 10;
constexpr int larguraAcordo = 200;

// The live payments of an order, for a statement on PagPedidos aliased pp.
const QString pagamentoVivo = QStringLiteral(
    "(pp.idRecibo = 0 OR EXISTS (SELECT 1 FROM Recibos r WHERE r.id = pp.idRecibo AND r.status = 0))");

// A write's transaction has read before it locked its row, so what it
// checks under that lock is read with a locking read: it then sees what
// another workstation stored while this one waited, not the transaction's
// first picture.
const QString leituraAtual = QStringLiteral(" LOCK IN SHARE MODE");

// `atual` false is a plain read, enough for display and for an early refusal; true adds the
// locking clause and belongs inside a transaction that already holds the product row. With a stock
// of 100,00 and orders of 30,00 and 12,50, usada is 42,50, socios is 2 and disponivel is 57,50.
Estoque estoqueDe(db::Connection &c, int idProduto, Money qtde, bool atual = false)
{
    // Paid orders still use up stock, so only status 5 is left out. An aggregate without GROUP BY
    // returns one row even when no order matches, and COALESCE turns its NULL sum into 0, which is
    // why rows[0] can be read without a test.
    const db::ResultSet r = c.select(QStringLiteral("SELECT COALESCE(SUM(Qtde), 0), COUNT(*) FROM Pedidos "
                                                    "WHERE idPedidoS = :id AND Status <> 5") +
                                         (atual ? leituraAtual : QString()),
                                     {{QStringLiteral("id"), idProduto}});
    Estoque e;
    e.usada = dinheiro(r.rows[0][0]);
    e.socios = r.rows[0][1].toInt();
    // This can go below zero when the orders exceed the recorded stock; textoDisponivel relies on
    // the sign.
    e.disponivel = qtde - e.usada;
    return e;
}

const QString excedeEstoque = QStringLiteral("A quantidade desse pedido ultrapassa a quantidade disponível desse produto!");

// The income receipt of a payment, its item (the product) and its cash
// posting, after the number was taken.
int insereRecibo(db::Connection &c, const QString &codStr, unsigned numero, int idSocio, bool deposito, int idConta,
                 const QDate &data, Money valor, int idProduto)
{
    // A deposit is stored with the cheque payment code and the account in idPagamento; cash stores
    // 0 there. The cash book is not posted here: the callers do that with lancaNoCaixa, and only
    // for cash.
    const int id = int(c.exec(QStringLiteral("INSERT INTO Recibos (status, codStr, tipo, nRecibo, nome, idNome, pagamento, data, valor, idPagamento) "
                                             "VALUES (0, :codStr, :tipo, :nRecibo, :nome, :idNome, :pagamento, :data, :valor, :idPagamento)"),
                              {{QStringLiteral("codStr"), codStr},
                               {QStringLiteral("tipo"), tipoRecibo::convenio},
                               {QStringLiteral("nRecibo"), numero},
                               {QStringLiteral("nome"), parte::socio},
                               {QStringLiteral("idNome"), idSocio},
                               {QStringLiteral("pagamento"), deposito ? pagamento::cheque : pagamento::dinheiro},
                               {QStringLiteral("data"), data},
                               {QStringLiteral("valor"), valor},
                               {QStringLiteral("idPagamento"), deposito ? idConta : 0}})
                           .insertId);
    // For these receipts idRubrica holds the id of the product in PedidosS. The quantity is fixed
    // at 1, so the item's value is the whole amount paid, not a unit price.
    c.exec(QStringLiteral("INSERT INTO Produtos (idRec, quantidade, valor, idRubrica) VALUES (:rec, 1, :valor, :rubrica)"),
           {{QStringLiteral("rec"), id}, {QStringLiteral("valor"), valor}, {QStringLiteral("rubrica"), idProduto}});
    return id;
}

void inserePagamento(db::Connection &c, int idPedido, Money valor, const QDate &data, int idRecibo, const db::Value &acordo)
{
    // A row with idRecibo 0 has no receipt that could be cancelled, so pagamentoVivo counts it as
    // live unconditionally. Any other row counts only while its receipt has status 0.
    c.exec(QStringLiteral("INSERT INTO PagPedidos (idPedidos, valor, data, idRecibo, acordo) VALUES (:pedido, :valor, :data, :recibo, :acordo)"),
           {{QStringLiteral("pedido"), idPedido},
            {QStringLiteral("valor"), valor},
            {QStringLiteral("data"), data},
            {QStringLiteral("recibo"), idRecibo},
            {QStringLiteral("acordo"), acordo}});
}

// Call it inside the open transaction, so that taking the number and writing the receipt belong to
// the same unit of work. A union without a counter raises an exception instead of a refusal, which
// leaves the caller before its commit.
std::optional<unsigned> numeroDeEntrada(db::Connection &c, const QString &codStr, bool mesmo)
{
    const auto numero = proximoRecibo(c, codStr, Lado::Entrada, mesmo);
    if (!numero)
        throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the union has no receipt counter"));
    return numero;
}

// Serves both amounts and quantities, since both are held in hundredths: 1250 becomes "12,50".
QString decimal(Money m)
{
    return m.toPlain(QLatin1Char(','));
}

} // namespace

Resultado<int> cadastraProduto(db::Connection &c, const app::Sessao &s, const ProdutoConvenio &p)
{
    if (p.descricao.trimmed().isEmpty())
        return recusa(QStringLiteral("Você deve informar uma descrição!"));
    // Today is taken from the server, so a wrong workstation clock doesn't matter. A product due
    // today passes, and so does semVencimento, being far in the future.
    if (!p.vencimento.isValid() || p.vencimento < app::hojeNoServidor(c))
        return recusa(QStringLiteral("A data de vencimento tem que ser superior ao dia de hoje!"));
    if (p.especie <= 0)
        return recusa(QStringLiteral("A espécie escolhida esta em branco ou é inválida!"));
    // The range must match the unit arrays in termoDoPedido, which use this value as their index;
    // -1, the initial value, is refused here.
    if (p.medida < 0 || p.medida > 2)
        return recusa(QStringLiteral("Você deve escolher uma medida!"));
    if (p.descricao.size() > larguraDescricao || p.rContabil.size() > larguraContabil)
        return recusa(QStringLiteral("A descrição pode ter no máximo %1 caracteres e a Rubrica Contábil %2!")
                          .arg(larguraDescricao)
                          .arg(larguraContabil));
    return int(c.exec(QStringLiteral("INSERT INTO PedidosS (CodStr, Descricao, Valor, Qtde, Especie, Medida, Vencimento, Safra, rContabil, Status) "
                                     "VALUES (:codStr, :d, :v, :q, :e, :m, :venc, :safra, :rc, 0)"),
                      {{QStringLiteral("codStr"), s.codStr},
                       {QStringLiteral("d"), p.descricao.toUpper()},
                       {QStringLiteral("v"), p.valor},
                       {QStringLiteral("q"), p.qtde},
                       {QStringLiteral("e"), p.especie},
                       {QStringLiteral("m"), p.medida},
                       {QStringLiteral("venc"), p.vencimento},
                       {QStringLiteral("safra"), p.safra},
                       {QStringLiteral("rc"), p.rContabil}})
                   .insertId);
}

static Resultado<> excluiProdutoUmaVez(db::Connection &c, const app::Sessao &s, int idProduto)
{
    db::Transaction tx(c);
    // Locks the product row, the same one registraPedido locks before it inserts an order. No new
    // order can therefore slip in between the count below and the change of status.
    if (c.select(QStringLiteral("SELECT id FROM PedidosS WHERE id = :id AND CodStr = :codStr AND Status = 0 FOR UPDATE"),
                 {{QStringLiteral("id"), idProduto}, {QStringLiteral("codStr"), s.codStr}})
            .rows.empty())
        return recusa(textoListaAlterada());
    // Only open orders hold a product back; paid and deleted ones don't.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Pedidos WHERE idPedidoS = :id AND Status = 0"), {{QStringLiteral("id"), idProduto}})
            .toLongLong() > 0)
        return recusa(QStringLiteral("Existe(m) sócio(s) que realizaram pedidos deste ítem. Esse pedido não pode ser excluído. "
                                     "Primeiro exclua ou regularize o pedido do(s) sócio(s)."));
    // The row stays in the table, because existing orders still join to it for their description
    // and unit. Status 1 only keeps it from being ordered or deleted again.
    c.exec(QStringLiteral("UPDATE PedidosS SET Status = 1 WHERE id = :id"), {{QStringLiteral("id"), idProduto}});
    tx.commit();
    return Feito{};
}

Resultado<> excluiProduto(db::Connection &c, const app::Sessao &s, int idProduto)
{
    return db::acao(c, [&] { return excluiProdutoUmaVez(c, s, idProduto); });
}

// Meant for display: it takes no lock, so the figure may be out of date by the time an order is
// saved. registraPedido repeats the check for that reason.
Estoque estoque(db::Connection &c, int idProduto)
{
    return estoqueDe(c, idProduto,
                     dinheiro(c.scalar(QStringLiteral("SELECT Qtde FROM PedidosS WHERE id = :id"), {{QStringLiteral("id"), idProduto}})));
}

// Zero is still shown as a number; only a negative balance is replaced by the text.
QString textoDisponivel(Money disponivel)
{
    return disponivel.isNegative() ? QStringLiteral("Estoque não informado") : decimal(disponivel);
}

QString sqlSociosConvenio()
{
    return QStringLiteral("SELECT id, nome, inadimplente, status FROM DADOS WHERE cod = :codStr AND status = 'A' ORDER BY nome, id");
}

// A blank field counts as zero and not as a typing error, so a screen can calculate while the
// field is empty. registraPedido is what refuses a zero quantity.
std::optional<Money> quantidadeDigitada(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Money();
    return Money::parseUserText(t);
}

Money valorDoPedido(Money qtde, Money unitario)
{
    // Both factors are in hundredths, so the product is in ten-thousandths and is divided by 100
    // to get cents. Integer division drops the fraction, hence the half added first, with the
    // product's sign so that negatives round the same way. For 12,50 × 3,33: 1250 × 333 = 416250,
    // plus 50 is 416300, giving 4163, or 41,63.
    const std::int64_t produto = qtde.cents() * unitario.cents();
    const std::int64_t metade = produto >= 0 ? 50 : -50;
    return Money::fromCents((produto + metade) / 100);
}

static Resultado<PedidoFeito> registraPedidoUmaVez(db::Connection &c, const app::Sessao &s, const NovoPedido &p)
{
    if (p.idProduto <= 0)
        return recusa(QStringLiteral("Selecione o produto do pedido!"));
    const db::Params produto{{QStringLiteral("id"), p.idProduto}, {QStringLiteral("codStr"), s.codStr}};
    const QString leProduto = QStringLiteral("SELECT Qtde FROM PedidosS WHERE id = :id AND CodStr = :codStr AND Status = 0");
    // A first look without locks, so that the common refusals come back before a transaction is
    // opened or a receipt number taken. Its answer isn't final: product and stock are read again
    // under the lock.
    const db::ResultSet antes = c.select(leProduto, produto);
    if (antes.rows.empty())
        return recusa(textoListaAlterada());
    if (estoqueDe(c, p.idProduto, dinheiro(antes.rows[0][0])).disponivel < p.qtde)
        return recusa(excedeEstoque);
    if (p.entrada > p.valor)
        return recusa(QStringLiteral("O valor de pagamento não pode ser maior que o valor total do pedido."));
    if (!daUniao(c, s, Registro::Socio, p.idSocio))
        return recusa(QStringLiteral("Você deve selecionar um Sócio!"));
    if (p.valor <= Money())
        return recusa(QStringLiteral("O valor do pedido esta incorreto."));
    if (p.qtde <= Money())
        return recusa(QStringLiteral("A quantidade do pedido esta incorreta."));
    if (!p.data.isValid())
        return recusa(QStringLiteral("A data do pedido não pode estar em branco."));
    if (!p.vencimento.isValid() || p.vencimento < app::hojeNoServidor(c))
        return recusa(QStringLiteral("A data de vencimento do contrato tem que ser superior ao dia de hoje!"));
    if (p.entrada.isNegative())
        return recusa(QStringLiteral("O valor a ser pago esta incorreto."));
    // Without a down payment there is no receipt, so neither the account nor the payment day is
    // checked. With one, a deposit needs an account of this union and cash needs a date that
    // recusaDataPagamento accepts.
    const bool comEntrada = p.entrada > Money();
    if (comEntrada && p.deposito && !daUniao(c, s, Registro::Conta, p.idConta))
        return recusa(contaInvalida);
    if (comEntrada && !p.deposito)
        if (const QString motivo = recusaDataPagamento(c, p.data); !motivo.isEmpty())
            return recusa(motivo);

    // Read before the transaction opens, so that taking the number is the first thing done inside
    // it.
    const bool mesmo = comEntrada && mesmaSequencia(c, s.codStr);
    db::Transaction tx(c);
    PedidoFeito feito;
    std::optional<unsigned> numero;
    // The number is taken before the product row is locked, and pagaPedido likewise takes it
    // before the order row. Keep this order in both: two workstations taking the same locks in
    // opposite orders could deadlock.
    if (comEntrada)
        numero = numeroDeEntrada(c, s.codStr, mesmo);
    const db::ResultSet travado = c.select(leProduto + QStringLiteral(" FOR UPDATE"), produto);
    if (travado.rows.empty())
        return recusa(textoListaAlterada());
    // This is the check that counts. With a stock of 100,00, two workstations may each pass the
    // early check for 60,00; the second waits at FOR UPDATE until the first commits, then finds
    // 40,00 available and is refused. The `true` matters, since a plain read could still show the
    // stock as it was before the wait.
    if (estoqueDe(c, p.idProduto, dinheiro(travado.rows[0][0]), true).disponivel < p.qtde)
        return recusa(excedeEstoque);
    // The order is stored as paid at once when the down payment covers it: 300,00 of 300,00 gives
    // status 1, while 100,00 gives 0 and leaves 200,00 owing. The earlier checks have ensured that
    // the down payment is neither negative nor above the value.
    feito.idPedido = int(c.exec(QStringLiteral("INSERT INTO Pedidos (codStr, idPedidoS, idSocio, Valor, Qtde, Data, Status, vencimento) "
                                               "VALUES (:codStr, :produto, :socio, :valor, :qtde, :data, :status, :venc)"),
                                {{QStringLiteral("codStr"), s.codStr},
                                 {QStringLiteral("produto"), p.idProduto},
                                 {QStringLiteral("socio"), p.idSocio},
                                 {QStringLiteral("valor"), p.valor},
                                 {QStringLiteral("qtde"), p.qtde},
                                 {QStringLiteral("data"), p.data},
                                 {QStringLiteral("status"), p.entrada == p.valor ? 1 : 0},
                                 {QStringLiteral("venc"), p.vencimento}})
                             .insertId);
    // The receipt goes first because the payment row needs its id. Only cash enters the cash book;
    // a deposit is recorded by the account on its receipt.
    if (comEntrada) {
        feito.numero = formataRecibo(*numero);
        feito.idRecibo = insereRecibo(c, s.codStr, *numero, p.idSocio, p.deposito, p.idConta, p.data, p.entrada, p.idProduto);
        inserePagamento(c, feito.idPedido, p.entrada, p.data, feito.idRecibo, db::Value());
        if (!p.deposito)
            lancaNoCaixa(c, s.codStr, QStringLiteral("C"), p.entrada, p.data);
    }
    tx.commit();
    return feito;
}

Resultado<PedidoFeito> registraPedido(db::Connection &c, const app::Sessao &s, const NovoPedido &p)
{
    // The number stays empty when there was no down payment, and that alone decides which message
    // is built.
    return app::gravaUmaVez<PedidoFeito>(
        c, s, QStringLiteral("Pedido"), [&] { return registraPedidoUmaVez(c, s, p); },
        [](const PedidoFeito &feito) { return feito.numero.isEmpty() ? QString::fromUtf8("O pedido foi salvo.") : reciboFoiSalvo(feito.numero); });
}

// Both statements must select the same rows as pagamentoVivo, so a change to what counts as live
// has to be made in both forms. The LEFT JOIN keeps agreement rows, which have no receipt to join
// to. An agreement row of 50,00, a standing receipt of 100,00 and a cancelled one of 30,00 add up
// to 150,00.
static Money pagoDoPedido(db::Connection &c, int idPedido, bool atual)
{
    // A locking read reaches the receipts through a join: the rows of a
    // subquery would be read from the transaction's first picture.
    const QString sql = atual ? QStringLiteral("SELECT COALESCE(SUM(pp.valor), 0) FROM PagPedidos pp LEFT JOIN Recibos r "
                                               "ON r.id = pp.idRecibo WHERE pp.idPedidos = :id AND "
                                               "(pp.idRecibo = 0 OR r.status = 0)") +
                                    leituraAtual
                              : QStringLiteral("SELECT COALESCE(SUM(pp.valor), 0) FROM PagPedidos pp WHERE pp.idPedidos = :id AND ") +
                                    pagamentoVivo;
    return dinheiro(c.scalar(sql, {{QStringLiteral("id"), idPedido}}));
}

Money pagoDoPedido(db::Connection &c, int idPedido) { return pagoDoPedido(c, idPedido, false); }

static Resultado<PedidoFeito> pagaPedidoUmaVez(db::Connection &c, const app::Sessao &s, const PagamentoPedido &p)
{
    if (p.idPedido <= 0)
        return recusa(QStringLiteral("Selecione o pedido a pagar!"));
    if (p.valor <= Money())
        return recusa(QStringLiteral("O valor a ser pago esta incorreto."));
    const bool acordo = p.forma == FormaPedido::Acordo;
    const bool deposito = p.forma == FormaPedido::Deposito;
    if (deposito && !daUniao(c, s, Registro::Conta, p.idConta))
        return recusa(contaInvalida);
    // Unlike a down payment, every form of payment has its date checked here, deposits and
    // agreements included.
    if (const QString motivo = recusaDataPagamento(c, p.data); !motivo.isEmpty())
        return recusa(motivo);
    if (p.acordo.size() > larguraAcordo)
        return recusa(QStringLiteral("O motivo pode ter no máximo %1 caracteres!").arg(larguraAcordo));

    const bool mesmo = !acordo && mesmaSequencia(c, s.codStr);
    db::Transaction tx(c);
    std::optional<unsigned> numero;
    if (!acordo)
        numero = numeroDeEntrada(c, s.codStr, mesmo);
    // The lock makes two payments of the same order follow one another. Status 1 is accepted so
    // that paying a settled order ends in the message about exceeding the debt and not in the one
    // about a changed list.
    const db::ResultSet pedido = c.select(QStringLiteral("SELECT Valor, idSocio, idPedidoS, Status FROM Pedidos "
                                                         "WHERE id = :id AND codStr = :codStr AND Status IN (0, 1) FOR UPDATE"),
                                          {{QStringLiteral("id"), p.idPedido}, {QStringLiteral("codStr"), s.codStr}});
    if (pedido.rows.empty())
        return recusa(textoListaAlterada());
    const Money valor = dinheiro(pedido.rows[0][0]);
    // Has to come after the order row is locked and use the locking form, otherwise a payment
    // stored during the wait could be missed and the order overpaid.
    const Money pago = pagoDoPedido(c, p.idPedido, true);
    // For an order of 300,00 with 200,00 paid, 100,00 is accepted and 100,01 refused. An agreement
    // must close the balance exactly, so there 99,99 is refused too.
    if (p.valor + pago > valor)
        return recusa(QStringLiteral("Esse valor ultrapassa o valor devido pelo Sócio."));
    if (acordo && p.valor + pago != valor)
        return recusa(QStringLiteral("Para utilizar essa forma de quitação, o pagmento deve ser do valor total!"));
    PedidoFeito feito;
    feito.idPedido = p.idPedido;
    // An agreement settles the debt without money: no number, no receipt and no cash posting, just
    // a payment row with its reason.
    if (acordo) {
        inserePagamento(c, p.idPedido, p.valor, p.data, 0, p.acordo);
    } else {
        feito.numero = formataRecibo(*numero);
        // Member and product come from the locked order row, not from the caller, so the receipt
        // can't name someone other than the order's member.
        feito.idRecibo = insereRecibo(c, s.codStr, *numero, pedido.rows[0][1].toInt(), deposito, p.idConta, p.data, p.valor,
                                      pedido.rows[0][2].toInt());
        inserePagamento(c, p.idPedido, p.valor, p.data, feito.idRecibo, QString());
        if (!deposito)
            lancaNoCaixa(c, s.codStr, QStringLiteral("C"), p.valor, p.data);
    }
    // Equality is enough, as a larger sum was refused above. The status is changed in the same
    // transaction as the payment, so the two can't disagree after a failure.
    if (p.valor + pago == valor)
        c.exec(QStringLiteral("UPDATE Pedidos SET Status = 1 WHERE id = :id"), {{QStringLiteral("id"), p.idPedido}});
    tx.commit();
    return feito;
}

Resultado<PedidoFeito> pagaPedido(db::Connection &c, const app::Sessao &s, const PagamentoPedido &p)
{
    return app::gravaUmaVez<PedidoFeito>(
        c, s, QStringLiteral("Pagamento de pedido"), [&] { return pagaPedidoUmaVez(c, s, p); },
        [](const PedidoFeito &feito) { return feito.numero.isEmpty() ? QString::fromUtf8("O pagamento do pedido foi salvo.") : reciboFoiSalvo(feito.numero); });
}

static Resultado<> excluiPedidoUmaVez(db::Connection &c, const app::Sessao &s, int idPedido)
{
    db::Transaction tx(c);
    // Only an open order can be deleted. Holding its row also keeps pagaPedido waiting, so no
    // payment can be added between the count below and the update.
    if (c.select(QStringLiteral("SELECT id FROM Pedidos WHERE id = :id AND codStr = :codStr AND Status = 0 FOR UPDATE"),
                 {{QStringLiteral("id"), idPedido}, {QStringLiteral("codStr"), s.codStr}})
            .rows.empty())
        return recusa(textoListaAlterada());
    // Payments whose receipts were cancelled don't count, so an order can be deleted once all its
    // receipts have been.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM PagPedidos pp WHERE pp.idPedidos = :id AND ") + pagamentoVivo,
                 {{QStringLiteral("id"), idPedido}})
            .toLongLong() > 0)
        return recusa(QStringLiteral("Esse pedido já tem pagamentos efetuados e não pode ser excluído!"));
    // Status 5 takes the order out of the sum in estoqueDe, which gives its quantity back to the
    // product without a separate stock update.
    c.exec(QStringLiteral("UPDATE Pedidos SET Status = 5 WHERE id = :id"), {{QStringLiteral("id"), idPedido}});
    tx.commit();
    return Feito{};
}

Resultado<> excluiPedido(db::Connection &c, const app::Sessao &s, int idPedido)
{
    return db::acao(c, [&] { return excluiPedidoUmaVez(c, s, idPedido); });
}

void reabrePedidoDoRecibo(db::Connection &c, int idRecibo)
{
    // The receipt must already be marked as deleted when this runs; otherwise its payment would
    // still count and the order would stay closed. Filtering on status 1 leaves deleted orders
    // alone. For an order of 300,00 paid with 200,00 and 100,00, deleting the second receipt
    // leaves 200,00, and the order goes back to status 0.
    const db::ResultSet r = c.select(QStringLiteral("SELECT p.id, p.Valor FROM PagPedidos pp JOIN Pedidos p ON p.id = pp.idPedidos "
                                                    "WHERE pp.idRecibo = :rec AND p.Status = 1 FOR UPDATE"),
                                     {{QStringLiteral("rec"), idRecibo}});
    for (const auto &row : r.rows)
        if (pagoDoPedido(c, row[0].toInt()) < dinheiro(row[1]))
            c.exec(QStringLiteral("UPDATE Pedidos SET Status = 0 WHERE id = :id AND Status = 1"), {{QStringLiteral("id"), row[0].toInt()}});
}

std::optional<Termo> termoDoPedido(db::Connection &c, const app::Sessao &s, int idPedido, bool reimpressao)
{
    // The columns are read by position further down, so a change to this list must be carried into
    // every row[n]. The LEFT JOINs let the declaration be produced even when the member or the
    // Config row isn't found.
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT d.nome, d.ci, d.cpf, d.endereco, d.localidade, p.Qtde, p.Valor, p.vencimento, ps.Medida, ps.Descricao, "
                       "cf.nome, cf.cnpj FROM Pedidos p JOIN PedidosS ps ON ps.id = p.idPedidoS "
                       "LEFT JOIN DADOS d ON d.id = p.idSocio LEFT JOIN Config cf ON cf.codstr = p.codStr "
                       "WHERE p.id = :id AND p.codStr = :codStr"),
        {{QStringLiteral("id"), idPedido}, {QStringLiteral("codStr"), s.codStr}});
    if (r.rows.empty())
        return std::nullopt;
    const auto &row = r.rows[0];
    static const std::array<const char *, 3> medidas{"SACAS", "KG", "Unidades"};
    static const std::array<const char *, 3> medidasReimpressas{"Sacas", "Kg", "Unidades"};
    const int m = row[8].toInt();
    // A stored unit outside 0 to 2 gives an empty text instead of reading past the arrays.
    const QString medida = m >= 0 && m <= 2 ? QString::fromUtf8((reimpressao ? medidasReimpressas : medidas)[std::size_t(m)]) : QString();
    // Any down payment is already deducted, in a first printing as well as in a reprint: 300,00
    // with 100,00 paid declares a debt of 200,00.
    const Money resta = dinheiro(row[6]) - pagoDoPedido(c, idPedido);
    QString venc = QStringLiteral(" até o último dia do vencimento");
    // Only a reprint of an order with no due date leaves out the day; a first printing always adds
    // it.
    if (!row[7].isNull() || !reimpressao)
        venc += QStringLiteral(" no dia ") + dataPorExtenso(row[7].toDate());
    Termo t;
    t.declaracao = QString(20, QLatin1Char(' ')) + QStringLiteral("Eu, ") + row[0].toString() +
                   QStringLiteral(", agricultor, portador da CI.nº: ") + row[1].toString() + QStringLiteral(" e CPF:") +
                   row[2].toString() + QStringLiteral(", residente e domiciliado em ") + row[3].toString() + QLatin1Char(' ') +
                   row[4].toString() + QStringLiteral(", DECLARO que recebi nesta data do ") + row[10].toString() +
                   QStringLiteral(", estabelacido no CNPJ:") + row[11].toString() + QStringLiteral(" a quantia de ") +
                   decimal(dinheiro(row[5])) + QLatin1Char(' ') + medida + QStringLiteral(" de ") + row[9].toString() +
                   QStringLiteral(", sendo que comprometo-me a restituir o Sindicato dos Trabalhadores Rurais cedente o valor de R$") +
                   decimal(resta) + venc + QLatin1Char('.');
    // The place line takes the union's name from the session and today's date from the server,
    // while the declaration above takes the name from Config.
    t.local = s.sindicato + QStringLiteral(", ") + dataPorExtenso(app::hojeNoServidor(c));
    return t;
}

} // namespace qrv::cashbook

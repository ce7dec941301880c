/*
 * Settles open receipts (pagamento 'A', status 0), marks receipts as deleted, and reads stored
 * ones back for printing. A settlement is checked first, then the receipts are locked, the payment
 * row is written, its letter and id are stamped on the receipts, and log rows and the cash posting
 * follow before one commit. A deletion keeps the receipt row, sets its status to 1, and undoes a
 * cash payment with an opposite posting. Each statement on Recibos written here is limited to the
 * session's codStr. The single and the batched reads share one SQL text and one row mapper, so the
 * column order ties them together.
 */
#include "cashbook/engine/baixas.h"

#include "app/engine/gravacao.h"
#include "app/engine/log.h"
#include "cashbook/engine/convenios.h"
#include "cashbook/engine/da_uniao.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/lancamento.h"
#include "core/alterado.h"
#include "db/acao.h"
#include "db/transaction.h"

namespace qrv::cashbook {

namespace {

// Prefix of the log texts for settlement, deletion and reprint; the receipt number is appended
// directly, hence the trailing space.
QString rotulo(Lado lado)
{
    return lado == Lado::Saida ? QStringLiteral("Recibo Saída: ") : QStringLiteral("Recibo Entrada: ");
}

// Shared by conferePartes and confereContas, so an unset account and one that daUniao rejects give
// the same message.
const QString contaCheque = QStringLiteral("A conta do cheque escolhida esta em branco ou é inválida!");
const QString contaInvalida = QStringLiteral("A conta escolhida esta em branco ou é inválida!");
const QString semCheque = QStringLiteral("O numero do cheque deve ser informado!");

// Runs before the transaction opens. Checks that need only q come first, those that query the
// database last, and the first failure decides the message. The emptiness test on q.ids also
// matters later: marcadores would turn an empty list into "IN ()", which is not valid SQL.
Resultado<> confere(db::Connection &c, const app::Sessao &s, const Quitacao &q)
{
    if (!q.data.isValid())
        return recusa(QStringLiteral("A data de pagamento deve ser informada!"));
    if (q.valor.isZero())
        return recusa(QStringLiteral("O valor para pagamento não pode ser zero!"));
    if (q.valor.isNegative())
        return recusa(valorNegativo());
    if (q.ids.empty())
        return recusa(QStringLiteral("Selecione o(s) recibo(s) que deseja quitar!"));
    if (auto ok = conferePartes(q, QStringLiteral("A soma das partes é maior que o valor a pagar!")); !ok)
        return ok;
    if (auto ok = confereContas(c, s, q); !ok)
        return ok;
    // The date is held against the cash book only when cash moves; a pure cheque or deposit
    // settlement skips this test.
    if (moveCaixa(q))
        if (const QString motivo = recusaDataNoCaixa(c, q.data); !motivo.isEmpty())
            return recusa(motivo);
    return Feito{};
}

// Zero or negative becomes SQL NULL, so a share that was not used is stored as absent rather than
// as 0.
db::Value parcela(Money m)
{
    return m > Money() ? db::Value(m) : db::Value();
}

} // namespace

// Builds the placeholder list for an IN clause and binds the values into p at the same time. With
// ids {7, 9} it returns ":id0, :id1" and sets id0 = 7 and id1 = 9. p must not already use names of
// this form for something else.
QString marcadores(const std::vector<int> &ids, db::Params &p)
{
    QStringList nomes;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const QString nome = QStringLiteral("id%1").arg(i);
        p.set(nome, ids[i]);
        nomes << QLatin1Char(':') + nome;
    }
    return nomes.join(QStringLiteral(", "));
}

// Returns the id of the new row, which becomes the receipts' idPagamento or the idCheque of a
// Divide row. toULongLong gives 0 for text that is not a whole number, so the number has to be
// checked beforehand, as conferePartes does through recusaNumeroCheque.
int insereCheque(db::Connection &c, const QString &codStr, int idConta, const QString &numero)
{
    return int(c.exec(QStringLiteral("INSERT INTO Cheques (codStr, idConta, numero) VALUES (:codStr, :conta, :numero)"),
                      {{QStringLiteral("codStr"), codStr},
                       {QStringLiteral("conta"), idConta},
                       {QStringLiteral("numero"), numero.trimmed().toULongLong()}})
                   .insertId);
}

QString valorNegativo()
{
    return QStringLiteral("O valor para pagamento deve ser maior que zero!");
}

// Positive while part of the amount is unassigned, negative when the shares exceed it. For 100
// with 40 in cash, 30 by cheque and 20 by deposit it is 10; with a deposit of 40 it is -10.
Money restoADividir(const Quitacao &q)
{
    return q.valor - q.dinheiro - q.cheque - q.deposito;
}

// Checks the form of payment without touching the database; confereContas then looks the accounts
// up. The caller supplies the text for shares that exceed the amount.
Resultado<> conferePartes(const Quitacao &q, const QString &excedeu)
{
    switch (q.forma) {
    case FormaQuitacao::Dinheiro:
        break;
    case FormaQuitacao::Cheque:
        if (q.idConta <= 0)
            return recusa(contaCheque);
        if (const QString m = recusaNumeroCheque(q.numeroCheque, semCheque); !m.isEmpty())
            return recusa(m);
        break;
    case FormaQuitacao::Deposito:
        if (q.idConta <= 0)
            return recusa(contaInvalida);
        break;
    case FormaQuitacao::Dividir:
        // Signs are tested before the sum, because a negative share could offset an excessive one
        // and still leave a remainder of zero.
        if (q.dinheiro.isNegative() || q.cheque.isNegative() || q.deposito.isNegative())
            return recusa(QStringLiteral("As partes do pagamento não podem ser negativas!"));
        // In a split, idConta belongs to the cheque and idContaDeposito to the deposit; each is
        // required only when its share is above zero. A plain deposit uses idConta instead.
        if (q.cheque > Money()) {
            if (q.idConta <= 0)
                return recusa(contaCheque);
            if (const QString m = recusaNumeroCheque(q.numeroCheque, semCheque); !m.isEmpty())
                return recusa(m);
        }
        if (q.deposito > Money() && q.idContaDeposito <= 0)
            return recusa(contaInvalida);
        if (restoADividir(q) > Money())
            return recusa(QStringLiteral("Ainda possui valor a ser dividido!"));
        if (restoADividir(q) < Money())
            return recusa(excedeu);
        break;
    }
    return Feito{};
}

// Looks up exactly the accounts that gravaPagamentoQuitacao will write, under the same conditions
// on form and share. A new form of payment has to be added in both places.
Resultado<> confereContas(db::Connection &c, const app::Sessao &s, const Quitacao &q)
{
    const bool cheque = q.forma == FormaQuitacao::Cheque || (q.forma == FormaQuitacao::Dividir && q.cheque > Money());
    if (cheque && !daUniao(c, s, Registro::Conta, q.idConta))
        return recusa(contaCheque);
    if (q.forma == FormaQuitacao::Deposito && !daUniao(c, s, Registro::Conta, q.idConta))
        return recusa(contaInvalida);
    if (q.forma == FormaQuitacao::Dividir && q.deposito > Money() && !daUniao(c, s, Registro::Conta, q.idContaDeposito))
        return recusa(contaInvalida);
    return Feito{};
}

// Must agree with the emDinheiro that gravaPagamentoQuitacao returns: when this is false, confere
// has not tested the date, and no cash may be posted.
bool moveCaixa(const Quitacao &q)
{
    return q.forma == FormaQuitacao::Dinheiro || (q.forma == FormaQuitacao::Dividir && q.dinheiro > Money());
}

// Writes the row that describes the payment and returns what the receipts need to refer to it. The
// letter tells which table idPagamento points into: Cheques, TransAcu or Divide; for cash it stays
// 0. It checks nothing itself, so it belongs after the checks and inside the caller's transaction.
PagamentoQuitacao gravaPagamentoQuitacao(db::Connection &c, const QString &codStr, const Quitacao &q, Money soma)
{
    PagamentoQuitacao g{pagamento::dinheiro, 0, Money()};
    switch (q.forma) {
    case FormaQuitacao::Dinheiro:
        g.emDinheiro = soma;
        break;
    case FormaQuitacao::Cheque:
        g.letra = pagamento::cheque;
        g.idPagamento = insereCheque(c, codStr, q.idConta, q.numeroCheque);
        break;
    case FormaQuitacao::Deposito:
        g.letra = pagamento::deposito;
        g.idPagamento = int(c.exec(QStringLiteral("INSERT INTO TransAcu (idConta) VALUES (:conta)"), {{QStringLiteral("conta"), q.idConta}})
                                .insertId);
        break;
    case FormaQuitacao::Dividir: {
        g.letra = pagamento::dividido;
        g.emDinheiro = q.dinheiro;
        // Stays NULL when the split has no cheque share. The cheque must be inserted first because
        // the Divide row stores its id.
        db::Value idCheque;
        if (q.cheque > Money())
            idCheque = insereCheque(c, codStr, q.idConta, q.numeroCheque);
        // A split of 100 into 40 cash and 60 deposit stores dinheiro 40, valorConta 60 and the
        // deposit account, with idCheque and valorCheque NULL.
        g.idPagamento = int(c.exec(QStringLiteral("INSERT INTO Divide (dinheiro, idCheque, valorCheque, valorConta, idConta) "
                                                  "VALUES (:dinheiro, :idCheque, :valorCheque, :valorConta, :idConta)"),
                                   {{QStringLiteral("dinheiro"), parcela(q.dinheiro)},
                                    {QStringLiteral("idCheque"), idCheque},
                                    {QStringLiteral("valorCheque"), parcela(q.cheque)},
                                    {QStringLiteral("valorConta"), parcela(q.deposito)},
                                    {QStringLiteral("idConta"), q.deposito > Money() ? db::Value(q.idContaDeposito) : db::Value()}})
                                .insertId);
        break;
    }
    }
    return g;
}

static Resultado<> quitaRecibosUmaVez(db::Connection &c, const app::Sessao &s, const Quitacao &q)
{
    if (auto ok = confere(c, s, q); !ok)
        return ok;
    db::Transaction tx(c);
    db::Params p{{QStringLiteral("codStr"), s.codStr}};
    const QString ids = marcadores(q.ids, p);
    // Kept as one text so that the locking SELECT and the later UPDATE pick the same receipts.
    const QString onde = QStringLiteral(" FROM Recibos WHERE codStr = :codStr AND id IN (%1) AND pagamento = 'A' AND status = 0").arg(ids);
    const db::ResultSet vivos = c.select(QStringLiteral("SELECT nRecibo, valor") + onde + QStringLiteral(" FOR UPDATE"), p);
    // An IN list returns a row once, so a repeated id fails here, as does a receipt that was
    // settled or deleted meanwhile or belongs to another codStr. FOR UPDATE holds the found rows
    // until the transaction ends.
    if (vivos.rows.size() != q.ids.size())
        return recusa(textoListaAlterada());
    Money soma;
    for (const auto &row : vivos.rows)
        soma += dinheiro(row[1]);
    // Receipts are settled in full only, against the stored values. Receipts of 60 and 40 need
    // exactly 100; 90 is refused.
    if (soma != q.valor)
        return recusa(QStringLiteral("O valor para pagamento (%1) deve ser a soma dos recibos selecionados (%2)!")
                          .arg(q.valor.toDisplay(), soma.toDisplay()));

    const PagamentoQuitacao g = gravaPagamentoQuitacao(c, s.codStr, q, soma);
    const Money emDinheiro = g.emDinheiro;
    p.set(QStringLiteral("letra"), g.letra);
    p.set(QStringLiteral("idPagamento"), g.idPagamento);
    p.set(QStringLiteral("quitacao"), q.data);
    // Cutting " FROM Recibos" off onde leaves its WHERE clause. p still holds the codStr and id
    // values from the SELECT, with the three new ones added.
    const auto feito = c.exec(QStringLiteral("UPDATE Recibos SET pagamento = :letra, idPagamento = :idPagamento, "
                                             "dataQuitacao = :quitacao") + onde.mid(QStringLiteral(" FROM Recibos").size()),
                              p);
    if (feito.affectedRows != q.ids.size())
        return recusa(textoListaAlterada());
    for (const auto &row : vivos.rows)
        app::gravaLog(c, s, QStringLiteral("Quitou"), QStringLiteral("Recibos"), rotulo(Lado::Saida) + row[0].toString());
    // One posting covers the whole settlement: three receipts of 50 paid in cash give a single
    // entry of 150, and a split posts just its cash share.
    if (emDinheiro > Money())
        lancaNoCaixa(c, s.codStr, QStringLiteral("D"), emDinheiro, q.data);
    tx.commit();
    return Feito{};
}

Resultado<> quitaRecibos(db::Connection &c, const app::Sessao &s, const Quitacao &q)
{
    return app::gravaUmaVez<Feito>(
        c, s, QStringLiteral("Quitação de recibos"), [&] { return quitaRecibosUmaVez(c, s, q); },
        [](const Feito &) { return QString::fromUtf8("A quitação dos recibos foi salva."); });
}

// Needs no prior read: the WHERE clause itself demands an open, undeleted receipt of this codStr,
// and any row count other than 1 is reported as a changed list.
Resultado<> excluiAcumulado(db::Connection &c, const app::Sessao &s, int idRecibo)
{
    const auto r = c.exec(QStringLiteral("UPDATE Recibos SET status = 1 WHERE id = :id AND codStr = :codStr "
                                         "AND pagamento = 'A' AND status = 0"),
                          {{QStringLiteral("id"), idRecibo}, {QStringLiteral("codStr"), s.codStr}});
    if (r.affectedRows != 1)
        return recusa(textoListaAlterada());
    return Feito{};
}

static Resultado<> excluiReciboUmaVez(db::Connection &c, const app::Sessao &s, Lado lado, int idRecibo, const QString &motivo)
{
    if (motivo.size() > larguraMotivo)
        return recusa(QStringLiteral("O motivo pode ter no máximo %1 caracteres!").arg(larguraMotivo));
    const db::Params p{{QStringLiteral("id"), idRecibo}, {QStringLiteral("codStr"), s.codStr}};
    db::Transaction tx(c);
    const db::ResultSet r = c.select(QStringLiteral("SELECT nRecibo, valor, data, pagamento, dataQuitacao FROM Recibos "
                                                    "WHERE id = :id AND codStr = :codStr AND status = 0 AND tipo IN (%1) FOR UPDATE")
                                         .arg(tiposDoLado(lado)),
                                     p);
    // Empty when the receipt is already deleted, belongs to another codStr, or its tipo is not one
    // of this side's.
    if (r.rows.empty())
        return recusa(textoListaAlterada());
    const auto &row = r.rows[0];
    if (c.exec(QStringLiteral("UPDATE Recibos SET status = 1 WHERE id = :id AND codStr = :codStr AND status = 0"), p)
            .affectedRows != 1)
        return recusa(textoListaAlterada());
    reabrePedidoDoRecibo(c, idRecibo);
    const unsigned numero = row[0].toUInt();
    c.exec(QStringLiteral("INSERT INTO HistoricoDelete (CodStr, tipo, recibo, data, motivo) "
                          "VALUES (:codStr, :tipo, :recibo, NOW(), :motivo)"),
           {{QStringLiteral("codStr"), s.codStr},
            {QStringLiteral("tipo"), lado == Lado::Saida ? 1 : 2},
            {QStringLiteral("recibo"), numero},
            {QStringLiteral("motivo"), motivo}});
    if (row[3].toString() == pagamento::dinheiro) {
        // The reversal takes the date on which the cash moved: the settlement date if there is
        // one, otherwise the receipt date. A receipt issued on the 3rd and settled on the 20th is
        // reversed on the 20th.
        const QDate desde = row[4].isNull() ? row[2].toDate() : row[4].toDate();
        const Money valor = dinheiro(row[1]);
        lancaNoCaixa(c, s.codStr, lado == Lado::Saida ? QStringLiteral("C") : QStringLiteral("D"), valor, desde);
    }
    app::gravaLog(c, s, QStringLiteral("Excluiu"), QStringLiteral("Recibos"), rotulo(lado) + QString::number(numero));
    tx.commit();
    return Feito{};
}

Resultado<> excluiRecibo(db::Connection &c, const app::Sessao &s, Lado lado, int idRecibo, const QString &motivo)
{
    return db::acao(c, [&] { return excluiReciboUmaVez(c, s, lado, idRecibo, motivo); });
}

namespace {

// r.nome is a letter that selects the party's table. It is part of each join condition because the
// same idNome may exist in all three tables. COALESCE keeps the document label when the number is
// NULL, since CONCAT would otherwise yield NULL. There is no filter on status, so deleted receipts
// are read too.
const QString sqlReciboGuardado = QStringLiteral(
    "SELECT r.id, r.nRecibo, r.tipo, r.nome, r.idNome, r.data, r.valor, r.pagamento, "
    "CASE r.nome WHEN 'P' THEN p.nome WHEN 'S' THEN d.nome WHEN 'E' THEN e.nome END, "
    "CASE r.nome WHEN 'P' THEN CONCAT(' - CPF:', COALESCE(p.cpf, '')) WHEN 'S' THEN CONCAT(' - CPF:', COALESCE(d.cpf, '')) "
    "WHEN 'E' THEN CONCAT(' - CNPJ:', COALESCE(e.cnpj, '')) END "
    "FROM Recibos r LEFT JOIN Pessoas p ON r.nome = 'P' AND p.id = r.idNome "
    "LEFT JOIN DADOS d ON r.nome = 'S' AND d.id = r.idNome "
    "LEFT JOIN Empresas e ON r.nome = 'E' AND e.id = r.idNome "
    "WHERE r.id = :id AND r.codStr = :codStr");

// Reads columns by position, so any change to the SELECT list of sqlReciboGuardado must be
// repeated here.
std::optional<ReciboGuardado> reciboGuardado(const db::ResultSet &r)
{
    if (r.rows.empty())
        return std::nullopt;
    const auto &row = r.rows[0];
    ReciboGuardado g;
    g.id = row[0].toInt();
    g.nRecibo = row[1].toUInt();
    g.tipo = row[2].toString();
    g.parte = row[3].toString();
    g.idNome = row[4].toInt();
    g.data = row[5].toDate();
    g.valor = dinheiro(row[6]);
    g.pagamento = row[7].toString();
    g.nome = row[8].toString();
    g.documento = row[9].toString();
    return g;
}

} // namespace

std::optional<ReciboGuardado> leRecibo(db::Connection &c, const app::Sessao &s, int idRecibo)
{
    return reciboGuardado(c.select(sqlReciboGuardado, {{QStringLiteral("id"), idRecibo}, {QStringLiteral("codStr"), s.codStr}}));
}

// Queues the three reads in one batch and runs them together; i remembers which answer belongs to
// which read.
ReciboParaImprimir leReciboParaImprimir(db::Connection &c, const app::Sessao &s, int idRecibo, const QString &tipo)
{
    db::Lote l;
    LeituraParaImprimir i;
    i.recibo = l.le(sqlReciboGuardado, {{QStringLiteral("id"), idRecibo}, {QStringLiteral("codStr"), s.codStr}});
    i.cfg = leConfigRecibo(l, s.codStr);
    i.itens = itensRecibo(l, idRecibo, tipo);
    return reciboParaImprimir(c.executa(l), i);
}

LeituraParaImprimir leReciboParaImprimir(db::Lote &l, const app::Sessao &s, const QString &idDoBloco, const QString &tipo)
{
    LeituraParaImprimir i;
    // Works on a copy, as replace changes the string in place. The search text, with its trailing
    // space, must match sqlReciboGuardado exactly, or :id would remain without a value. idDoBloco
    // enters as SQL text, not as a bound value.
    i.recibo = l.le(QString(sqlReciboGuardado).replace(QStringLiteral("r.id = :id "), QStringLiteral("r.id = ") + idDoBloco + QLatin1Char(' ')),
                    {{QStringLiteral("codStr"), s.codStr}});
    i.cfg = leConfigRecibo(l, s.codStr);
    i.itens = itensRecibo(l, idDoBloco, tipo);
    return i;
}

// r must be the answer to the same batch in which i was queued. A receipt that was not found
// arrives as an empty optional.
ReciboParaImprimir reciboParaImprimir(const db::RespostaLote &r, const LeituraParaImprimir &i)
{
    return {reciboGuardado(r.linhas(i.recibo)), configRecibo(r.linhas(i.cfg)), itensImpressos(r.linhas(i.itens))};
}

void registraReimpressao(db::Connection &c, const app::Sessao &s, Lado lado, unsigned nRecibo)
{
    app::gravaLog(c, s, QStringLiteral("Reimprimiu"), QStringLiteral("Recibos"), rotulo(lado) + QString::number(nRecibo));
}

} // namespace qrv::cashbook

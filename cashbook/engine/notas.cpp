/*
 * Keeps the union's bills (Notas) and their items (ProdutosN) from the first item to payment or
 * deletion. A bill is open while `pagamento` is NULL: items come and go, and the bill can be
 * discarded whole. Registering it sets the way of payment; an accumulated bill ('A') waits for a
 * later settlement, which may cover several at once. Changes that span several statements lock the
 * bill's row, check its state again and commit bill, log and cash posting together. A return
 * before the commit is a refusal that must leave nothing written.
 */
#include "cashbook/engine/notas.h"

#include "app/caixa/saldo_diario.h"
#include "app/engine/gravacao.h"
#include "app/engine/log.h"
#include "cashbook/engine/da_uniao.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/lancamento.h"
#include "core/alterado.h"
#include "db/acao.h"
#include "db/transaction.h"

namespace qrv::cashbook {

namespace {

const QString modulo = QStringLiteral("Notas");
const QString contaInvalida = QStringLiteral("A conta escolhida esta em branco ou é inválida!");
const QString contaChequeInvalida = QStringLiteral("A conta do cheque escolhida esta em branco ou é inválida!");

// These limits are compared with QString::size() in cadastraNotaUmaVez, before anything is
// written.
constexpr int larguraDoc = 20;
constexpr int larguraObs = 150;

// Binds id and union code together, so a bill's id from another union matches no row in the
// statements that use both.
db::Params chave(const app::Sessao &s, int id)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("codStr"), s.codStr}};
}

QString rotulo(const QString &nDoc)
{
    return QStringLiteral("N. Documento: ") + nDoc;
}

// Checks what each way of payment needs. Cash needs a date the cash accepts; the others need only
// a valid date, plus an account for pix and transfer, or an account and number for a cheque. An
// accumulated bill needs nothing more, since its payment is chosen at settlement. Any other
// letter, including those that only a settlement stores, is refused at the end.
Resultado<> conferePagamento(db::Connection &c, const app::Sessao &s, const CadastroNota &n)
{
    const QString &p = n.pagamento;
    if (p == pagamento::dinheiro) {
        if (const QString motivo = recusaDataPagamento(c, n.data); !motivo.isEmpty())
            return recusa(motivo);
        return Feito{};
    }
    if (!n.data.isValid())
        return recusa(QStringLiteral("A data da nota deve ser informada!"));
    if (p == pagamento::pix || p == pagamento::transferencia)
        return daUniao(c, s, Registro::Conta, n.idConta) ? Resultado<>(Feito{}) : Resultado<>(recusa(contaInvalida));
    if (p == pagamento::cheque) {
        // A blank account is refused before the number is looked at; the account's lookup in the
        // database comes last, when the rest is in order.
        if (n.idConta <= 0)
            return recusa(contaChequeInvalida);
        if (const QString m = recusaNumeroCheque(n.numeroCheque, QStringLiteral("O numero do cheque deve ser informado!"));
            !m.isEmpty())
            return recusa(m);
        if (!daUniao(c, s, Registro::Conta, n.idConta))
            return recusa(contaChequeInvalida);
        return Feito{};
    }
    if (p == pagamento::acumula)
        return Feito{};
    return recusa(QStringLiteral("Escolha o tipo do pagamento!"));
}

} // namespace

// Returns an empty text when the date is accepted. An invalid date is stopped here, before the
// cash rule has to compare it with the server's today. The cash movements use this check too.
QString recusaDataPagamento(db::Connection &c, const QDate &data)
{
    if (!data.isValid())
        return QStringLiteral("A data de pagamento deve ser informada!");
    return recusaDataNoCaixa(c, data);
}

static Resultado<int> incluiItemNotaUmaVez(db::Connection &c, const app::Sessao &s, int idNota, const ItemNota &item)
{
    // Copies the fields into a receipt item so that bills and receipts obey the same item rules in
    // confereItem.
    ItemRecibo conferido;
    conferido.quantidade = item.quantidade;
    conferido.valor = item.valor;
    conferido.idRubrica = item.idRubrica;
    if (auto ok = confereItem(conferido); !ok)
        return recusa(ok.mensagem());
    if (!daUniao(c, s, Registro::RubricaSaida, item.idRubrica))
        return recusa(QStringLiteral("A Rubrica escolhida esta em branco ou é inválida!"));
    db::Transaction tx(c);
    // Id 0 means the bill does not exist yet. It is created in the same transaction as its first
    // item, so a failed item leaves no empty bill. An existing bill must still be open, and the
    // lock holds off a registration while the item goes in.
    if (idNota == 0) {
        idNota = int(c.exec(QStringLiteral("INSERT INTO Notas (status, codStr) VALUES (0, :codStr)"),
                            {{QStringLiteral("codStr"), s.codStr}})
                         .insertId);
    } else if (c.select(QStringLiteral("SELECT id FROM Notas WHERE id = :id AND codStr = :codStr AND status = 0 "
                                       "AND pagamento IS NULL FOR UPDATE"),
                        chave(s, idNota))
                   .rows.empty()) {
        return recusa(textoListaAlterada());
    }
    c.exec(QStringLiteral("INSERT INTO ProdutosN (idNota, quantidade, valor, idRubrica) VALUES (:nota, :qtd, :valor, :rubrica)"),
           {{QStringLiteral("nota"), idNota},
            {QStringLiteral("qtd"), item.quantidade},
            {QStringLiteral("valor"), item.valor},
            {QStringLiteral("rubrica"), item.idRubrica}});
    tx.commit();
    // The caller needs this id for the next item; passing 0 again would start another bill.
    return idNota;
}

Resultado<int> incluiItemNota(db::Connection &c, const app::Sessao &s, int idNota, const ItemNota &item)
{
    return db::acao(c, [&] { return incluiItemNotaUmaVez(c, s, idNota, item); });
}

static Resultado<int> excluiItemNotaUmaVez(db::Connection &c, const app::Sessao &s, int idNota, int idItem)
{
    db::Transaction tx(c);
    // The bill first (the items' parent): still open and the union's.
    if (c.select(QStringLiteral("SELECT id FROM Notas WHERE id = :id AND codStr = :codStr AND pagamento IS NULL FOR UPDATE"),
                 chave(s, idNota))
            .rows.empty())
        return recusa(textoListaAlterada());
    // The bill's id in the condition keeps an item of another bill from being deleted through this
    // one, whose state was checked above.
    if (c.exec(QStringLiteral("DELETE FROM ProdutosN WHERE id = :item AND idNota = :nota"),
               {{QStringLiteral("item"), idItem}, {QStringLiteral("nota"), idNota}})
            .affectedRows != 1)
        return recusa(textoListaAlterada());
    // Counted after the deletion, in the same transaction. Removing one of two items leaves the
    // bill and returns its id; removing the last also deletes the bill and returns 0, the value
    // with which incluiItemNota starts a new one.
    const bool vazia = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ProdutosN WHERE idNota = :nota"),
                                {{QStringLiteral("nota"), idNota}})
                           .toLongLong() == 0;
    if (vazia)
        c.exec(QStringLiteral("DELETE FROM Notas WHERE id = :id AND codStr = :codStr AND pagamento IS NULL"), chave(s, idNota));
    tx.commit();
    return vazia ? 0 : idNota;
}

Resultado<int> excluiItemNota(db::Connection &c, const app::Sessao &s, int idNota, int idItem)
{
    return db::acao(c, [&] { return excluiItemNotaUmaVez(c, s, idNota, idItem); });
}

static Resultado<> descartaNotaUmaVez(db::Connection &c, const app::Sessao &s, int idNota)
{
    // No item was ever stored, so there is nothing to discard and the call succeeds.
    if (idNota == 0)
        return Feito{};
    db::Transaction tx(c);
    // Deleting the bill is also the test for its items: they go only if the bill was open and the
    // union's. A bill already registered or gone is left as it is, and the call still succeeds.
    if (c.exec(QStringLiteral("DELETE FROM Notas WHERE id = :id AND codStr = :codStr AND pagamento IS NULL"), chave(s, idNota))
            .affectedRows == 1)
        c.exec(QStringLiteral("DELETE FROM ProdutosN WHERE idNota = :nota"), {{QStringLiteral("nota"), idNota}});
    tx.commit();
    return Feito{};
}

Resultado<> descartaNota(db::Connection &c, const app::Sessao &s, int idNota)
{
    return db::acao(c, [&] { return descartaNotaUmaVez(c, s, idNota); });
}

// Sums quantity times unit value: 2 x 10,00 and 1 x 5,50 give 25,50. SUM over no rows is NULL,
// which COALESCE turns into zero. The query does not filter by union, so the id must come from a
// bill the caller already knows to be its own.
Money totalDaNota(db::Connection &c, int idNota)
{
    return dinheiro(c.scalar(QStringLiteral("SELECT COALESCE(SUM(quantidade * valor), 0) FROM ProdutosN WHERE idNota = :nota"),
                             {{QStringLiteral("nota"), idNota}}));
}

static Resultado<> cadastraNotaUmaVez(db::Connection &c, const app::Sessao &s, const CadastroNota &n)
{
    if (!daUniao(c, s, Registro::Empresa, n.idEmpresa))
        return recusa(QStringLiteral("A empresa escolhida esta em branco ou é inválida!"));
    // The count also refuses a bill whose items were all removed, since excluiItemNota deletes
    // such a bill.
    if (n.idNota <= 0 || c.scalar(QStringLiteral("SELECT COUNT(*) FROM ProdutosN WHERE idNota = :nota"),
                                  {{QStringLiteral("nota"), n.idNota}})
                                 .toLongLong() == 0)
        return recusa(QStringLiteral("Você deve cadastrar as rúbricas primeiro!"));
    if (n.valor <= Money())
        return recusa(QStringLiteral("O Valor Total da nota deve ser maior que zero!"));
    if (auto ok = conferePagamento(c, s, n); !ok)
        return ok;
    if (n.nDoc.size() > larguraDoc)
        return recusa(QStringLiteral("O Nº do Documento pode ter no máximo %1 caracteres!").arg(larguraDoc));
    if (n.obs.size() > larguraObs)
        return recusa(QStringLiteral("A Obs. pode ter no máximo %1 caracteres!").arg(larguraObs));

    // The state is read again under lock because the checks above ran outside the transaction.
    // Once registered, a bill has a `pagamento`, so a second registration finds no row and neither
    // writes a cheque nor posts to the cash.
    db::Transaction tx(c);
    if (c.select(QStringLiteral("SELECT id FROM Notas WHERE id = :id AND codStr = :codStr AND status = 0 "
                                "AND pagamento IS NULL FOR UPDATE"),
                 chave(s, n.idNota))
            .rows.empty())
        return recusa(textoListaAlterada());
    // What idPagamento refers to depends on the letter: the value insereCheque returns for a
    // cheque, the account's id for pix and transfer, and 0 for cash and accumulated bills.
    int idPagamento = 0;
    if (n.pagamento == pagamento::cheque)
        idPagamento = insereCheque(c, s.codStr, n.idConta, n.numeroCheque);
    else if (n.pagamento == pagamento::pix || n.pagamento == pagamento::transferencia)
        idPagamento = n.idConta;
    db::Params p = chave(s, n.idNota);
    p.set(QStringLiteral("tipo"), n.tipoNota);
    p.set(QStringLiteral("empresa"), n.idEmpresa);
    p.set(QStringLiteral("pagamento"), n.pagamento);
    p.set(QStringLiteral("data"), n.data);
    p.set(QStringLiteral("valor"), n.valor);
    p.set(QStringLiteral("idPagamento"), idPagamento);
    p.set(QStringLiteral("nDoc"), n.nDoc);
    p.set(QStringLiteral("obs"), n.obs);
    c.exec(QStringLiteral("UPDATE Notas SET tipoNota = :tipo, idEmpresa = :empresa, pagamento = :pagamento, data = :data, "
                          "valor = :valor, idPagamento = :idPagamento, nDoc = :nDoc, Obs = :obs "
                          "WHERE id = :id AND codStr = :codStr"),
           p);
    // Only cash changes the cash balance now. An accumulated bill posts nothing until quitaNotas
    // settles it.
    if (n.pagamento == pagamento::dinheiro)
        lancaNoCaixa(c, s.codStr, QStringLiteral("D"), n.valor, n.data);
    app::gravaLog(c, s, QStringLiteral("Cadastrou"), modulo, rotulo(n.nDoc));
    tx.commit();
    return Feito{};
}

Resultado<> cadastraNota(db::Connection &c, const app::Sessao &s, const CadastroNota &n)
{
    return app::gravaUmaVez<Feito>(
        c, s, QStringLiteral("Nota"), [&] { return cadastraNotaUmaVez(c, s, n); },
        [](const Feito &) { return QString::fromUtf8("A nota foi salva."); });
}

static Resultado<> excluiNotaUmaVez(db::Connection &c, const app::Sessao &s, int idNota)
{
    db::Transaction tx(c);
    // Takes registered bills that are not accumulated. Open ones go through descartaNota and
    // accumulated ones through excluiNotaAcumulada.
    const db::ResultSet r = c.select(QStringLiteral("SELECT pagamento, valor, data, dataQuitacao, nDoc FROM Notas "
                                                    "WHERE id = :id AND codStr = :codStr AND status = 0 "
                                                    "AND pagamento IS NOT NULL AND pagamento <> 'A' FOR UPDATE"),
                                     chave(s, idNota));
    if (r.rows.empty())
        return recusa(textoListaAlterada());
    const auto &row = r.rows[0];
    // The bill is marked, not removed, so its row and items stay in the database.
    if (c.exec(QStringLiteral("UPDATE Notas SET status = 1 WHERE id = :id AND codStr = :codStr AND status = 0"), chave(s, idNota))
            .affectedRows != 1)
        return recusa(textoListaAlterada());
    if (row[0].toString() == pagamento::dinheiro) {
        // The money returns from the day it left. A bill dated 5 March and settled in cash on 20
        // March is credited from 20 March; one paid in cash at registration has no settlement date
        // and uses its own.
        const QDate desde = row[3].isNull() ? row[2].toDate() : row[3].toDate();
        lancaNoCaixa(c, s.codStr, QStringLiteral("C"), dinheiro(row[1]), desde);
    }
    app::gravaLog(c, s, QStringLiteral("Excluiu"), modulo, rotulo(row[4].toString()));
    tx.commit();
    return Feito{};
}

Resultado<> excluiNota(db::Connection &c, const app::Sessao &s, int idNota)
{
    return db::acao(c, [&] { return excluiNotaUmaVez(c, s, idNota); });
}

// An accumulated bill has posted nothing to the cash, so one conditional update is enough. If it
// was settled meanwhile its letter is no longer 'A', and the deletion is refused.
Resultado<> excluiNotaAcumulada(db::Connection &c, const app::Sessao &s, int idNota)
{
    if (c.exec(QStringLiteral("UPDATE Notas SET status = 1 WHERE id = :id AND codStr = :codStr AND status = 0 AND pagamento = 'A'"),
               chave(s, idNota))
            .affectedRows != 1)
        return recusa(textoListaAlterada());
    return Feito{};
}

static Resultado<> quitaNotasUmaVez(db::Connection &c, const app::Sessao &s, const Quitacao &q)
{
    if (q.ids.empty())
        return recusa(QStringLiteral("Selecione as notas a quitar!"));
    if (!q.data.isValid())
        return recusa(QStringLiteral("A data de pagamento deve ser informada!"));
    if (q.valor.isZero())
        return recusa(QStringLiteral("O valor para pagamento não pode ser zero!"));
    if (q.valor.isNegative())
        return recusa(valorNegativo());
    if (auto ok = confereContas(c, s, q); !ok)
        return ok;

    db::Transaction tx(c);
    db::Params p{{QStringLiteral("codStr"), s.codStr}};
    // One condition serves both the locking read and the update, so they cover the same bills; `p`
    // carries its parameters to both.
    const QString onde = QStringLiteral(" WHERE codStr = :codStr AND id IN (%1) AND pagamento = 'A' AND status = 0")
                             .arg(marcadores(q.ids, p));
    const db::ResultSet vivas = c.select(QStringLiteral("SELECT nDoc, valor FROM Notas") + onde + QStringLiteral(" FOR UPDATE"), p);
    // With three ids chosen and one bill deleted or settled meanwhile, two rows come back and the
    // whole settlement is refused. An id given twice is refused too, as it yields one row.
    if (vivas.rows.size() != q.ids.size())
        return recusa(textoListaAlterada());
    Money soma;
    for (const auto &row : vivas.rows)
        soma += dinheiro(row[1]);
    // The total is taken from the locked rows, not from the caller: bills of 40,00 and 60,00
    // accept only 100,00, and any other value is refused with the right sum in the message.
    if (soma != q.valor)
        return recusa(QStringLiteral("O valor total das notas selecionadas é %1.").arg(soma.toDisplay(QLatin1Char(','))));
    if (auto ok = conferePartes(q, QStringLiteral("A soma das partes ultrapassa o valor total!")); !ok)
        return ok;
    // The cash date rule matters only when part of the payment is in cash; for the rest the valid
    // date checked above is enough.
    if (moveCaixa(q))
        if (const QString motivo = recusaDataPagamento(c, q.data); !motivo.isEmpty())
            return recusa(motivo);

    // Written once for the whole group: all the bills receive the same letter and the same
    // idPagamento.
    const PagamentoQuitacao g = gravaPagamentoQuitacao(c, s.codStr, q, soma);
    p.set(QStringLiteral("letra"), g.letra);
    p.set(QStringLiteral("idPagamento"), g.idPagamento);
    p.set(QStringLiteral("quitacao"), q.data);
    // Setting a new letter takes the bills out of the 'A' condition, so they cannot be settled
    // twice. The count must again match the chosen ids.
    if (c.exec(QStringLiteral("UPDATE Notas SET pagamento = :letra, idPagamento = :idPagamento, dataQuitacao = :quitacao") + onde, p)
            .affectedRows != q.ids.size())
        return recusa(textoListaAlterada());
    for (const auto &row : vivas.rows)
        app::gravaLog(c, s, QStringLiteral("Quitou"), modulo, rotulo(row[0].toString()));
    // Only the cash part is posted, in one entry for the group: with 30,00 of 100,00 in cash,
    // 30,00 leaves the cash on the settlement date.
    if (g.emDinheiro > Money())
        lancaNoCaixa(c, s.codStr, QStringLiteral("D"), g.emDinheiro, q.data);
    tx.commit();
    return Feito{};
}

Resultado<> quitaNotas(db::Connection &c, const app::Sessao &s, const Quitacao &q)
{
    return app::gravaUmaVez<Feito>(
        c, s, QStringLiteral("Quitação de notas"), [&] { return quitaNotasUmaVez(c, s, q); },
        [](const Feito &) { return QString::fromUtf8("A quitação das notas foi salva."); });
}

} // namespace qrv::cashbook

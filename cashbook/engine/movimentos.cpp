/*
 * Records and deletes rows of Movimentacao, and posts the cash side of those that touch the cash.
 * Each request is checked first, in an order that decides which message the user sees, and written
 * only when all checks pass. Cash movements run in a transaction that joins the row to its
 * posting, and deletion posts the opposite letter with the stored value and date. Transfers
 * between accounts need one statement and no posting.
 */
#include "cashbook/engine/movimentos.h"

#include "app/engine/gravacao.h"
#include "cashbook/engine/da_uniao.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/lancamento.h"
#include "cashbook/engine/notas.h"
#include "core/alterado.h"
#include "db/acao.h"
#include "db/transaction.h"

namespace qrv::cashbook {

namespace {

const QString valorIncorreto = QStringLiteral("O valor da transação esta incorreto!");
// The limit itself is accepted: 1,00 passes and 0,99 is refused.
constexpr Money minimo = Money::fromReais(1);
// Nine digits stay within a signed 32-bit integer (999999999 against 2147483647); ten could exceed
// it and break the toInt() below.
constexpr int digitosChequeMovimento = 9; // Movimentacao.cheque is an INT

// Turns an id of zero or less into an empty value, so the unused side of a movement names no
// account.
db::Value conta(int id)
{
    return id > 0 ? db::Value(id) : db::Value();
}

} // namespace

bool chequeDeMovimentoValido(const QString &numero)
{
    return numeroChequeValido(numero, digitosChequeMovimento);
}

static Resultado<int> registraTransferenciaUmaVez(db::Connection &c, const app::Sessao &s, int contaO, int contaD, Money valor,
                                     const QDate &data)
{
    if (!daUniao(c, s, Registro::Conta, contaO))
        return recusa(QStringLiteral("A conta de origem escolhida esta em branco ou é inválida!"));
    if (!daUniao(c, s, Registro::Conta, contaD))
        return recusa(QStringLiteral("A conta de destino escolhida esta em branco ou é inválida!"));
    if (valor < minimo)
        return recusa(valorIncorreto);
    // A valid date is enough here: no cash is posted, so the cash date rule is not consulted.
    if (!data.isValid())
        return recusa(QStringLiteral("A data de pagamento deve ser informada!"));
    // The literal 5 is movimento::transferencia; excluiTransferencia filters on the same number,
    // so the two must change together.
    return int(c.exec(QStringLiteral("INSERT INTO Movimentacao (codstr, tipo, contaO, contaD, data, valor, cheque) "
                                     "VALUES (:codStr, 5, :o, :d, :data, :valor, 0)"),
                      {{QStringLiteral("codStr"), s.codStr},
                       {QStringLiteral("o"), contaO},
                       {QStringLiteral("d"), contaD},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("valor"), valor}})
                   .insertId);
}

Resultado<int> registraTransferencia(db::Connection &c, const app::Sessao &s, int contaO, int contaD, Money valor,
                                     const QDate &data)
{
    return app::gravaUmaVez<int>(
        c, s, QStringLiteral("Transferência"), [&] { return registraTransferenciaUmaVez(c, s, contaO, contaD, valor, data); },
        [](const int &) { return QString::fromUtf8("A transferência foi salva."); });
}

Resultado<> excluiTransferencia(db::Connection &c, const app::Sessao &s, int idMovimento)
{
    // The kind in the condition keeps this from deleting a cash movement, whose posting would then
    // stay behind. A row already deleted, of another union or of another kind affects no rows and
    // is refused.
    if (c.exec(QStringLiteral("DELETE FROM Movimentacao WHERE id = :id AND codstr = :codStr AND tipo = 5"),
               {{QStringLiteral("id"), idMovimento}, {QStringLiteral("codStr"), s.codStr}})
            .affectedRows != 1)
        return recusa(textoListaAlterada());
    return Feito{};
}

static Resultado<int> registraMovimentoUmaVez(db::Connection &c, const app::Sessao &s, const MovimentoCaixa &m)
{
    const bool deposito = m.tipo == movimento::deposito;
    if (m.tipo != movimento::saque && m.tipo != movimento::cheque && !deposito)
        return recusa(QStringLiteral("Escolha o tipo da movimentação!"));
    if (!daUniao(c, s, Registro::Conta, m.idConta))
        return recusa(deposito ? QStringLiteral("A conta escolhida para depósito esta em branco ou é inválida!")
                               : QStringLiteral("A conta escolhida esta em branco ou é inválida!"));
    if (m.valor < minimo)
        return recusa(valorIncorreto);
    // The date is checked against the cash rule because every kind accepted here posts to the
    // cash.
    if (const QString motivo = recusaDataPagamento(c, m.data); !motivo.isEmpty())
        return recusa(motivo);
    if (m.tipo == movimento::cheque)
        if (const QString r = recusaNumeroCheque(m.numeroCheque, QStringLiteral("O número do cheque deve ser informado!"),
                                                 digitosChequeMovimento);
            !r.isEmpty())
            return recusa(r);

    // Opened after the checks, so a refused request writes nothing. If the posting throws, the
    // commit is not reached and the row does not stand alone.
    db::Transaction tx(c);
    // The kind decides which side holds the account. A deposit into account 3 stores contaD = 3
    // and leaves contaO empty; a withdrawal from it does the reverse. Only a cashed cheque stores
    // a number, the others 0.
    const int id = int(c.exec(QStringLiteral("INSERT INTO Movimentacao (codstr, tipo, contaO, contaD, data, valor, cheque) "
                                             "VALUES (:codStr, :tipo, :o, :d, :data, :valor, :cheque)"),
                              {{QStringLiteral("codStr"), s.codStr},
                               {QStringLiteral("tipo"), m.tipo},
                               {QStringLiteral("o"), conta(deposito ? 0 : m.idConta)},
                               {QStringLiteral("d"), conta(deposito ? m.idConta : 0)},
                               {QStringLiteral("data"), m.data},
                               {QStringLiteral("valor"), m.valor},
                               {QStringLiteral("cheque"), m.tipo == movimento::cheque ? m.numeroCheque.trimmed().toInt() : 0}})
                           .insertId);
    // Seen from the cash: a deposit takes money out ("D"), a withdrawal or cashed cheque brings it
    // in ("C").
    lancaNoCaixa(c, s.codStr, deposito ? QStringLiteral("D") : QStringLiteral("C"), m.valor, m.data);
    tx.commit();
    return id;
}

Resultado<int> registraMovimento(db::Connection &c, const app::Sessao &s, const MovimentoCaixa &m)
{
    return app::gravaUmaVez<int>(
        c, s, QStringLiteral("Movimentação"), [&] { return registraMovimentoUmaVez(c, s, m); },
        [](const int &) { return QString::fromUtf8("A movimentação foi salva."); });
}

static Resultado<> excluiMovimentoUmaVez(db::Connection &c, const app::Sessao &s, int idMovimento)
{
    const db::Params p{{QStringLiteral("id"), idMovimento}, {QStringLiteral("codStr"), s.codStr}};
    db::Transaction tx(c);
    // Locks the row, so the value and date reversed below are those of the row deleted. Transfers
    // are not in the list of kinds and are refused.
    const db::ResultSet r = c.select(QStringLiteral("SELECT tipo, valor, data FROM Movimentacao "
                                                    "WHERE id = :id AND codstr = :codStr AND tipo IN (0, 1, 2) FOR UPDATE"),
                                     p);
    if (r.rows.empty() || c.exec(QStringLiteral("DELETE FROM Movimentacao WHERE id = :id AND codstr = :codStr"), p).affectedRows != 1)
        return recusa(textoListaAlterada());
    const auto &row = r.rows[0];
    // The letters are the reverse of those in registraMovimentoUmaVez: deleting a deposit of 50,00
    // puts 50,00 back in the cash from the deposit's date on.
    lancaNoCaixa(c, s.codStr, row[0].toInt() == movimento::deposito ? QStringLiteral("C") : QStringLiteral("D"), dinheiro(row[1]),
                 row[2].toDate());
    tx.commit();
    return Feito{};
}

Resultado<> excluiMovimento(db::Connection &c, const app::Sessao &s, int idMovimento)
{
    return db::acao(c, [&] { return excluiMovimentoUmaVez(c, s, idMovimento); });
}

} // namespace qrv::cashbook

/*
 * Turns an advance into a receipt in either direction: paying one out issues on Lado::Saida,
 * settling one issues on Lado::Entrada. Both entry points validate first, return the first refusal
 * they meet, and then share one helper that hands a single-item receipt to emiteRecibo.
 */
#include "cashbook/engine/adiantamentos.h"

#include "cashbook/engine/notas.h"

namespace qrv::cashbook {

namespace {

const QString semNome = QStringLiteral("O nome escolhido esta em branco ou é inválido!");
const QString semValor = QStringLiteral("O valor deve ser maior que Zero!");

Resultado<> confereData(db::Connection &c, const Adiantamento &a)
{
    // An empty motivo means the date is accepted; any other text becomes the refusal message.
    if (const QString motivo = recusaDataPagamento(c, a.data); !motivo.isEmpty())
        return recusa(motivo);
    return Feito{};
}

// Does no validation itself, so callers must check name, rubrica, value and date beforehand.
Resultado<ReciboEmitido> emite(db::Connection &c, const app::Sessao &s, const Adiantamento &a, Lado lado, const QString &tipo)
{
    NovoRecibo r;
    r.lado = lado;
    r.tipo = tipo;
    r.parte = a.parte;
    r.idNome = a.idNome;
    r.data = a.data;
    r.pagamento = a.pagamento;
    r.idConta = a.idConta;
    r.numeroCheque = a.numeroCheque;
    ItemRecibo item;
    item.valor = a.valor;
    item.idRubrica = a.rubrica;
    r.itens.push_back(item);
    return emiteRecibo(c, s, r);
}

} // namespace

Resultado<ReciboEmitido> pagaAdiantamento(db::Connection &c, const app::Sessao &s, const Adiantamento &a)
{
    if (a.idNome <= 0)
        return recusa(semNome);
    if (a.rubrica <= 0)
        return recusa(QStringLiteral("A rubrica de adiantamento escolhida esta em branco ou é inválida!"));
    // Zero is refused along with negatives, since the comparison includes equality.
    if (a.valor <= Money())
        return recusa(semValor);
    if (auto ok = confereData(c, a); !ok)
        return recusa(ok.mensagem());
    return emite(c, s, a, Lado::Saida, tipoRecibo::adiantamento);
}

Resultado<ReciboEmitido> quitaAdiantamento(db::Connection &c, const app::Sessao &s, const Adiantamento &a)
{
    if (a.rubrica <= 0)
        return recusa(QStringLiteral("A rubrica de quitação de adiantamento escolhida esta em branco ou é inválida!"));
    if (a.valor <= Money())
        return recusa(semValor);
    if (a.idNome <= 0)
        return recusa(semNome);
    if (auto ok = confereData(c, a); !ok)
        return recusa(ok.mensagem());
    // Works on a copy because the caller's record is const; for a cheque only the account is
    // cleared, and numeroCheque still reaches the receipt.
    Adiantamento q = a;
    if (q.pagamento == pagamento::cheque)
        q.idConta = 0;
    return emite(c, s, q, Lado::Entrada, tipoRecibo::devolucao);
}

} // namespace qrv::cashbook

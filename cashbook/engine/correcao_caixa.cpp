/*
 * Adds the difference between the typed and the shown balance to the stored one, under a row lock,
 * and hands back the balance that results. corrigeCaixa passes one attempt, corrigeCaixaUmaVez, to
 * app::gravaUmaVez; that attempt and saldoDoDia both read through leSaldo.
 */
#include "cashbook/engine/correcao_caixa.h"

#include "app/engine/gravacao.h"
#include "core/dates.h"
#include "db/transaction.h"

namespace qrv::cashbook {

namespace {

// `trava` adds FOR UPDATE, which holds the row until the transaction ends. A missing row gives
// nullopt, which is distinct from a balance of zero.
std::optional<Money> leSaldo(db::Connection &c, const QString &codStr, const QDate &dia, bool trava)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT caixa FROM vCaixa WHERE codstr = :c AND data = :d")
                                    + (trava ? QStringLiteral(" FOR UPDATE") : QString()),
                                {{QStringLiteral("c"), codStr}, {QStringLiteral("d"), dia}});
    if (!v.isValid())
        return std::nullopt;
    return Money::fromDecimalText(v.toString());
}

} // namespace

std::optional<Money> saldoDoDia(db::Connection &c, const QString &codStr, const QDate &dia)
{
    return leSaldo(c, codStr, dia, false);
}

static Resultado<Correcao> corrigeCaixaUmaVez(db::Connection &c, const app::Sessao &sessao, const QDate &dia, Money mostrado,
                                 Money digitado)
{
    if (isNullDate(dia))
        return recusa(QString::fromUtf8("Não há saldo do Caixa para corrigir; nada foi gravado."));
    db::Transaction tx(c);
    if (!leSaldo(c, sessao.codStr, dia, true))
        return recusa(QString::fromUtf8("Não há saldo do Caixa em %1; nada foi gravado.").arg(dateText(dia)));
    // With 100.00 shown, 120.00 typed and 30.00 posted meanwhile, the delta of 20.00 turns the
    // stored 130.00 into 150.00, and the notice is set because 150.00 is not 120.00.
    const Money delta = digitado - mostrado;
    if (!delta.isZero())
        c.exec(QStringLiteral("UPDATE vCaixa SET caixa = caixa + :delta WHERE codstr = :c AND data = :d"),
               {{QStringLiteral("delta"), delta}, {QStringLiteral("c"), sessao.codStr}, {QStringLiteral("d"), dia}});
    // Read before the commit, while the row is still locked, so no later posting slips in. The row
    // was found above, hence the plain dereference.
    Correcao r{*leSaldo(c, sessao.codStr, dia, false), QString()};
    tx.commit();
    if (r.saldo != digitado)
        r.aviso = QString::fromUtf8("O saldo de %1 mudou enquanto o valor era digitado; com a correção ele é %2.")
                      .arg(dateText(dia), r.saldo.toDisplay(QLatin1Char(',')));
    return r;
}

Resultado<Correcao> corrigeCaixa(db::Connection &c, const app::Sessao &sessao, const QDate &dia, Money mostrado,
                                 Money digitado)
{
    return app::gravaUmaVez<Correcao>(
        c, sessao, QStringLiteral("Correção do Caixa"), [&] { return corrigeCaixaUmaVez(c, sessao, dia, mostrado, digitado); },
        [](const Correcao &) { return QString::fromUtf8("A correção do Caixa foi salva."); });
}

} // namespace qrv::cashbook

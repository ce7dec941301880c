// The balance as the cash panel shows it, and the first showing's
// carry-forward.
#include "app/caixa/caixa.h"

#include "core/dates.h"
#include "app/dm/frmDM.h"
#include "app/caixa/saldo_diario.h"

namespace qrv::app {

namespace {

std::function<void(const QString &)> &painel()
{
    static std::function<void(const QString &)> mostra;
    return mostra;
}

void mostra(Money saldo)
{
    if (painel())
        painel()(textoCaixa(saldo));
}

// The data module's balance rows of the session's union, read again.
db::Query &saldos()
{
    db::Query &q = *DM->query(QStringLiteral("qryVCaixa"));
    q.setParam(QStringLiteral("codStr"), DM->codStr);
    q.refresh();
    return q;
}

Money saldoAtual(const db::Query &q)
{
    return q.isEmpty() ? Money() : q.field(QStringLiteral("caixa")).asMoney();
}

} // namespace

void setPainelCaixa(std::function<void(const QString &)> f)
{
    painel() = std::move(f);
}

QString textoCaixa(Money saldo)
{
    if (saldo.isNegative())
        return QLatin1Char('-') + (-saldo).toDisplay();
    return saldo.toDisplay();
}

void carregaCaixa(const QDate &hoje)
{
    levaSaldoAte(DM->Socios, DM->codStr, hoje);
    db::Query &q = saldos();
    q.last();
    mostra(saldoAtual(q));
}

void mostraCaixa()
{
    db::Query &q = saldos();
    if (!q.isEmpty())
        q.locate(QStringLiteral("data"), dateText(QDate::currentDate()));
    mostra(saldoAtual(q));
}

} // namespace qrv::app

// The balance as the cash panel shows it, and the first showing's
// carry-forward.
#include "app/caixa/caixa.h"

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

void carregaCaixa()
{
    levaSaldoAte(DM->Socios, DM->codStr);
    // The data module's balance history, read once at the start and left on
    // its latest day.
    db::Query &q = *DM->query(QStringLiteral("qryVCaixa"));
    q.setParam(QStringLiteral("codStr"), DM->codStr);
    q.refresh();
    q.last();
    mostraCaixa();
}

void mostraCaixa()
{
    mostra(saldoDeHoje(DM->Socios, DM->codStr).value_or(Money()));
}

} // namespace qrv::app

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

// The day whose balance the panel shows; invalid before the first showing.
QDate &diaMostrado()
{
    static QDate dia;
    return dia;
}

void mostra(Money saldo)
{
    if (painel())
        painel()(textoCaixa(saldo));
}

// Shows the balance of a day read as today's, the day the history's
// current row.
void mostraDia(const std::optional<SaldoDoDia> &s)
{
    diaMostrado() = s ? s->dia : QDate();
    // The history's current row is the day the panel shows.
    if (db::Query *q = DM->query(QStringLiteral("qryVCaixa")); q && s && q->isActive() && !q->isEmpty())
        q->locate(QStringLiteral("data"), s->dia);
    mostra(s ? s->saldo : Money());
}

} // namespace

void setPainelCaixa(std::function<void(const QString &)> f)
{
    painel() = std::move(f);
    // The panel follows every stored action that moved the balance, whichever
    // page stored it.
    static db::Alteracoes::Assinatura ouvinte;
    ouvinte.reset();
    if (painel() && DM)
        ouvinte = DM->Socios.alteracoes().ouve([](const db::Alteracao &a) {
            if (!DM)
                return;
            // The balance the action read just before its commit, when it
            // did; otherwise read.
            const auto daAcao = saldoDaAcao(DM->Socios, a);
            if (!a.inclui(QStringLiteral("vCaixa")))
                return;
            try {
                if (const auto &s = daAcao)
                    mostraDia(*s);
                else
                    mostraCaixa();
            } catch (const db::Error &) {
                // The action stands; the panel is read again at the next change of tab.
            }
        });
}

QString textoCaixa(Money saldo)
{
    if (saldo.isNegative())
        return QLatin1Char('-') + (-saldo).toDisplay();
    return saldo.toDisplay();
}

void carregaCaixa()
{
    levaSaldoAte(DM->Socios, DM->sessao().codStr);
    // The data module's balance history, read once at the start and left on
    // its latest day.
    db::Query &q = *DM->query(QStringLiteral("qryVCaixa"));
    q.setParam(QStringLiteral("codStr"), DM->sessao().codStr);
    q.refresh();
    q.last();
    mostraCaixa();
}

void mostraCaixa()
{
    mostraDia(saldoDoDiaDeHoje(DM->Socios, DM->sessao().codStr));
}

void mostraSaldoDoDia(const QDate &dia, Money saldo)
{
    diaMostrado() = dia;
    mostra(saldo);
}

QDate diaDoPainelCaixa()
{
    return diaMostrado();
}

} // namespace qrv::app

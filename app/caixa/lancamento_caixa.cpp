// Postings of cash in and out on the daily balance.
#include "app/caixa/caixa.h"

#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "app/caixa/saldo_diario.h"

namespace qrv::app {

namespace {

[[noreturn]] void recusa(const QString &mensagem)
{
    prompt().message(mensagem);
    throw ErroCaixa(mensagem.toStdString());
}

} // namespace

QString recusaDataCaixa(const QDate &data)
{
    return recusaDataCaixa(data, hojeNoServidor(DM->Socios));
}

void atualizaCaixa(const QString &tipo, Money valor, const QDate &data)
{
    // Inside the caller's action, a failure undoes all of it; alone, the
    // caller's own writes were already stored and only the balance failed.
    const bool dentroDaAcao = DM->Socios.inTransaction();
    try {
        if (const QString motivo = recusaDataCaixa(data); !motivo.isEmpty())
            recusa(motivo);
        // Today's row exists once the rows are carried forward, so a posting
        // that reaches no row was lost.
        if (lancaCaixa(DM->Socios, DM->sessao().codStr, tipo, valor, data) == 0)
            throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the cash posting reached no balance row"));
    } catch (const db::Error &e) {
        prompt().message(dentroDaAcao
                             ? QStringLiteral("Erro ao atualizar Caixa! Nada foi gravado, tente novamente.")
                             : QStringLiteral("Erro ao atualizar Caixa! Atualize manualmente o valor desse recibo/nota."));
        throw ErroCaixa(e.what());
    }
}

void atualizaCaixa(const QString &tipo, double valor, const QDate &data)
{
    atualizaCaixa(tipo, Money::fromDouble(valor), data);
}

} // namespace qrv::app

/*
 * Forwards cash postings and date checks to the daily-balance code, using the connection, and so
 * the transaction, of the caller.
 */
#include "cashbook/engine/lancamento.h"

#include "app/caixa/data_lancamento.h"
#include "app/caixa/saldo_diario.h"
#include "db/error.h"

namespace qrv::cashbook {

void lancaNoCaixa(db::Connection &c, const QString &codStr, const QString &tipo, Money valor, const QDate &data)
{
    // Throwing here keeps the caller from reaching its commit.
    if (app::lancaCaixa(c, codStr, tipo, valor, data) == 0)
        throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the cash posting reached no balance row"));
}

QString recusaDataNoCaixa(db::Connection &c, const QDate &data)
{
    return app::recusaDataCaixa(data, app::hojeNoServidor(c));
}

} // namespace qrv::cashbook

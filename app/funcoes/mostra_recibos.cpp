/*
 * Refreshes the settings query, formats its receipt numbers and puts them in the two labels, or
 * empties both when there is no row.
 */
#include "app/funcoes/mostra_recibos.h"

#include <QLabel>

namespace Funcoes {

namespace {

// Six is a minimum width: 42 gives "000042", but 1234567 keeps its seven digits.
QString numeroRecibo(qint64 n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

} // namespace

void mostraRecibos(qrv::db::Query &qryConfig, QLabel &nReciboS, QLabel &nReciboE)
{
    qryConfig.refresh();
    // Without this the labels would go on showing the numbers of the union displayed before.
    if (qryConfig.isEmpty()) {
        nReciboS.clear();
        nReciboE.clear();
        return;
    }
    const QString saida = numeroRecibo(qryConfig.field(QStringLiteral("reciboS")).asInt64());
    nReciboS.setText(saida);
    nReciboE.setText(qryConfig.field(QStringLiteral("mesmo")).asBool()
                         ? saida
                         : numeroRecibo(qryConfig.field(QStringLiteral("reciboE")).asInt64()));
}

} // namespace Funcoes

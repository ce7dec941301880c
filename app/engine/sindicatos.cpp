/*
 * Supplies the union list's SQL and the text form of a union code.
 */
#include "app/engine/sindicatos.h"

namespace qrv::app::login {

QString sqlSindicatos()
{
    return QStringLiteral("SELECT Cod AS id, 0 AS status, "
                          "IF(COALESCE(nome, '') <> '', nome, Munnome) AS str "
                          "FROM COMUM.dbasico ORDER BY str");
}

// The width is a minimum: 7 gives 0007, 12345 stays whole.
QString codigoSindicato(int codigo) { return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0')); }

} // namespace qrv::app::login

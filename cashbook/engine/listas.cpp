/*
 * Builds the SELECT texts of the receipt lists; nothing runs here and the caller binds the named
 * parameters. The three receipt queries share one fragment that closes the column list with the
 * party's name and continues through FROM and its joins. Each query therefore puts its own columns
 * before the fragment, ending in a comma, and further joins or the WHERE after it.
 */
#include "cashbook/engine/listas.h"

namespace qrv::cashbook {

namespace {

// The other party's name, chosen by the party letter.
const char *const nomeDaParte =
    "CAST(CASE r.nome WHEN 'P' THEN p.nome WHEN 'S' THEN d.nome WHEN 'E' THEN e.nome END AS CHAR(50)) AS extenso "
    "FROM Recibos r LEFT JOIN Pessoas p ON r.nome = 'P' AND p.id = r.idNome "
    "LEFT JOIN DADOS d ON r.nome = 'S' AND d.id = r.idNome "
    "LEFT JOIN Empresas e ON r.nome = 'E' AND e.id = r.idNome ";

} // namespace

QString sqlRecibos(Lado lado)
{
    // Kind 'Z' is money out, so it lists with 'S'; 'C' and 'F' are money in and list with 'E'.
    const QString tipos = lado == Lado::Saida ? QStringLiteral("'S', 'Z'") : QStringLiteral("'E', 'C', 'F'");
    return QStringLiteral("SELECT r.*, ") + QLatin1String(nomeDaParte) +
           QStringLiteral("WHERE r.codStr = :codStr AND r.status = 0 AND r.tipo IN (%1) AND r.pagamento <> 'A' "
                          "ORDER BY r.nRecibo DESC, r.id DESC")
               .arg(tipos);
}

QString sqlRecibosA()
{
    return QStringLiteral("SELECT r.*, ") + QLatin1String(nomeDaParte) +
           QStringLiteral("WHERE r.codStr = :codStr AND r.status = 0 AND r.pagamento = 'A' ORDER BY r.nRecibo DESC, r.id DESC");
}

QString sqlHistoricoDelete()
{
    // Number and union alone do not identify a receipt when the two sides count separately, so
    // r.tipo must match as well.
    return QStringLiteral("SELECT h.id, h.tipo, h.data, h.motivo, r.nRecibo, r.valor, ") + QLatin1String(nomeDaParte) +
           QStringLiteral("JOIN HistoricoDelete h ON h.recibo = r.nRecibo AND h.CodStr = r.codStr "
                          "WHERE r.codStr = :codStr AND h.tipo = :tipo AND r.tipo = :tipo2 AND r.status = 1 "
                          "ORDER BY h.data DESC, h.id DESC");
}

QString sqlAdicional()
{
    return QStringLiteral("SELECT * FROM Adicional WHERE codstr = :codStr");
}

} // namespace qrv::cashbook

/*
 * Selects one union's accounts in a local query and hands the rows to encheCombo, which replaces
 * the combo's items.
 */
#include "app/funcoes/enche_contas.h"

#include "app/funcoes/enche_combo.h"
#include "db/query.h"

namespace Funcoes {

void encheContas(QComboBox &combo, qrv::db::Connection &c, const QString &codStr)
{
    qrv::db::Query contas(c, QStringLiteral("qryConta"),
                          QStringLiteral("SELECT id, conta, ag, banco, rubrica, codStr, status FROM Contas "
                                         "WHERE codStr = :codStr AND status = 0 ORDER BY conta"));
    contas.setParam(QStringLiteral("codStr"), codStr);
    contas.open();
    // The statement already keeps only status 0, so "1" matches no row here; encheCombo then drops
    // just the accounts with a blank text.
    encheCombo(combo, contas, QStringLiteral("conta"), QStringLiteral("1"));
}

} // namespace Funcoes

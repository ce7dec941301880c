/*
 * Rewinds the data set and copies its rows into the combo in one forward pass, dropping rows by
 * text and by status.
 */
#include "app/funcoes/enche_combo.h"

#include <QComboBox>

namespace Funcoes {

void encheCombo(QComboBox &combo, qrv::db::DataSet &dados, const QString &campo, const QString &statusPulado)
{
    // Rewinding lets an open data set fill a combo again after an earlier pass left it at its end.
    dados.first();
    combo.clear();
    for (; !dados.eof(); dados.next()) {
        const QString texto = dados.field(campo).asString();
        if (texto.trimmed().isEmpty() || dados.field(QStringLiteral("status")).asString() == statusPulado)
            continue;
        combo.addItem(texto, dados.field(QStringLiteral("id")).asInt());
    }
}

} // namespace Funcoes

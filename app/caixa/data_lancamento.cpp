// The date rule of a cash posting.
#include "app/caixa/data_lancamento.h"

#include "core/dates.h"

namespace qrv::app {

QString recusaDataCaixa(const QDate &data, const QDate &hoje)
{
    if (isNullDate(data))
        return QString::fromUtf8("Informe a data do lançamento no Caixa! Nada foi gravado.");
    // Whole days are compared and today itself passes: with `hoje` on the 10th, the 9th and the
    // 10th give the empty text and the 11th is refused.
    if (data > hoje)
        return QString::fromUtf8("A data do lançamento no Caixa (%1) é posterior a hoje! "
                                 "Corrija a data; nada foi gravado.")
            .arg(dateText(data));
    return QString();
}

} // namespace qrv::app

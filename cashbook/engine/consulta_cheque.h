#pragma once
// Which of the union's payments a cheque paid.
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QString>

namespace qrv::cashbook {

// The line for the lookup memo: "Pago o recibo Nº: 12" (an expense or an
// advance paid by that cheque) or "Pago a Nota Nº: NF-3"; empty when the
// cheque was found but paid neither (a part of a split). `idConta` 0: none
// chosen. Refusals carry the message to show.
Resultado<QString> consultaCheque(db::Connection &c, const app::Sessao &sessao, qint64 idConta,
                                  const QString &numero);

} // namespace qrv::cashbook

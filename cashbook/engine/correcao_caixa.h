#pragma once
// The balance of one day corrected by hand to the money counted in the till.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace qrv::cashbook {

// The stored balance of the union's day, or nothing when it has no row.
std::optional<Money> saldoDoDia(db::Connection &c, const QString &codStr, const QDate &dia);

struct Correcao {
    Money saldo;     // the day's balance after the correction
    QString aviso;   // set when it differs from the value typed
};

// Moves the day's balance by typed − shown, on the row locked for the
// change, so that a posting made meanwhile elsewhere stays counted; later
// days keep theirs. Typing the value shown changes nothing. A day without a
// balance row is refused.
Resultado<Correcao> corrigeCaixa(db::Connection &c, const app::Sessao &sessao, const QDate &dia, Money mostrado,
                                 Money digitado);

} // namespace qrv::cashbook

#pragma once
// The statements of the receipt lists, with the union's code (:codStr) and,
// for the deleted list, the side (:tipo 1 or 2, :tipo2 "S" or "E").
#include "cashbook/engine/letras.h"

#include "db/connection.h"

#include <QString>
#include <optional>

namespace qrv::cashbook {

// Live receipts of the side that are not accumulated, with the other
// party's name as `extenso`, newest number first.
QString sqlRecibos(Lado lado);
// Live accumulated receipts of any kind, with `extenso`, newest first.
QString sqlRecibosA();
// Deleted receipts of one side: each history row with the deleted receipt
// of its number (only deleted ones are paired).
QString sqlHistoricoDelete();
// The union's extra item rows.
QString sqlAdicional();

// Rows a receipt list reads at a time; the rest as the user scrolls.
inline constexpr int kPaginaRecibos = 100;

// Where, in a receipt list (the statement of sqlRecibos, filtered or not,
// with its parameters), the first receipt whose number begins with
// `inicio` stands: 0 for the first row; nothing when none does.
std::optional<int> posicaoDoRecibo(db::Connection &c, const QString &sqlLista, const db::Params &params,
                                   const QString &inicio);

// The deleted list's parameters for a side.
inline int tipoHistorico(Lado lado) { return lado == Lado::Saida ? 1 : 2; }

} // namespace qrv::cashbook

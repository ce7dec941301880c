#pragma once
// Receipt numbers: taken only from the union's counters on the server
// (incRecS for expenses, and for income too when the union keeps one
// sequence; incRecE otherwise).
#include "cashbook/engine/letras.h"
#include "db/connection.h"
#include "db/lote.h"

#include <QString>
#include <optional>

namespace qrv::cashbook {

// Whether the union's income receipts draw on the expense sequence
// (Config.mesmo). Read before an action's transaction begins, so that the
// counter is the transaction's first statement.
bool mesmaSequencia(db::Connection &c, const QString &codStr);

// Takes the next number of the side's sequence; nullopt when the union has no
// settings row. Inside the caller's transaction the counter row stays locked
// until it ends, and a rollback gives the number back.
std::optional<unsigned> proximoRecibo(db::Connection &c, const QString &codStr, Lado lado, bool mesmo);

// The same as a statement of an action's block: the number goes into the
// block's variable `variavel` (NULL when the union has no settings row).
void proximoRecibo(db::Lote &l, const QString &variavel, const QString &codStr, Lado lado, bool mesmo);

// A receipt number as the panels and receipts show it: at least six digits.
QString formataRecibo(unsigned numero);
QString formataRecibo(const QString &numero);

// The side's next number as its panel shows it ("000042"), without taking
// it; empty when the union has no settings row.
QString reciboSeguinte(db::Connection &c, const QString &codStr, Lado lado);

} // namespace qrv::cashbook

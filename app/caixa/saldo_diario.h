#pragma once
// The balance rows of table vCaixa on one connection: one row per union and
// day, each holding the cash at the end of that day.
#include "db/connection.h"
#include "core/money.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace qrv::app {

// Gives every day after the union's latest row, up to `hoje`, a row with the
// latest balance; a union without rows gets one for `hoje` with 0.00. Days
// that already have a row keep it as it is (another workstation may have
// written it a moment ago), so running it twice, or on two workstations at
// once, leaves one row per day. The inserts run in one transaction, joining
// the caller's when one is open. Database errors reach the caller.
void levaSaldoAte(db::Connection &c, const QString &codStr, const QDate &hoje);

// One posting: `valor` is taken out of every row of the union dated `data` or
// later when `tipo` is "D", and put in otherwise. One relative update on the
// stored balances. Returns the number of rows it reached.
std::uint64_t lancaNoSaldo(db::Connection &c, const QString &codStr, const QString &tipo, Money valor,
                           const QDate &data);

} // namespace qrv::app

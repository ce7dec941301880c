#pragma once
// The balance rows of table vCaixa on one connection: one row per union and
// day, each holding the cash at the end of that day. "Today" is always the
// server's date as this connection sees it, never the workstation's clock.
#include "db/connection.h"
#include "db/lote.h"
#include "core/money.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace qrv::app {

// Every locking statement on the balances names the union's index
// (codstr, data), so the locks it takes never reach another union's rows,
// whatever the server's statistics say (right after a restart they may
// say a full scan is cheaper). For statements written elsewhere: "vCaixa
// FORCE INDEX (uq_vcaixa_day)".
extern const QString indiceDoSindicato;

// The write lock on the union's first balance row, the lock every posting,
// carry-forward, correction and report of the union queues on before it
// touches its balances (inside the caller's transaction). The row's id, or
// no row for a union without balances.
db::ResultSet travaPrimeiroSaldo(db::Connection &c, const QString &codStr);
// The same lock as a statement of the caller's block, in the place the
// caller puts it (first, before its other locks); its index in the block.
int travaPrimeiroSaldo(db::Lote &l, const QString &codStr);

// The server's date (CURDATE()) on this connection.
QDate hojeNoServidor(db::Connection &c);

// Gives every day after the union's latest row, up to the server's today, a
// row with the latest balance; a union without rows gets one for today with
// 0.00. It first takes a write lock on the union's first row, so a posting
// still open is waited for and its balance is the one carried, and
// concurrent carry-forwards and first postings of the day queue instead of
// deadlocking. The missing days are inserted by one statement. Runs in
// one transaction, joining the caller's when one is open; the lock is then
// held until the caller's action ends. Database errors reach the caller.
void levaSaldoAte(db::Connection &c, const QString &codStr);

// One posting: `valor` is taken out of every row of the union dated `data` or
// later when `tipo` is "D", and put in otherwise. One relative update on the
// stored balances. Returns the number of rows it reached.
std::uint64_t lancaNoSaldo(db::Connection &c, const QString &codStr, const QString &tipo, Money valor,
                           const QDate &data);

// A whole posting in one transaction (joining the caller's): the rows are
// carried forward to today, which queues the posting behind any other of the
// union, then `lancaNoSaldo`. Returns the number of rows it reached; 0 means
// the posting was lost (a date after today).
std::uint64_t lancaCaixa(db::Connection &c, const QString &codStr, const QString &tipo, Money valor,
                         const QDate &data);

// The same steps as statements of an action's block, which runs inside the
// action's transaction: the lock on the union's first row and the missing
// days of levaSaldoAte (once per block, before its postings), then each
// posting as a relative update; `variacao` is added (negative: taken out).
// The index of the posting's grava(): its affected rows are the rows it
// reached, 0 meaning the posting was lost.
void levaSaldoAte(db::Lote &l, const QString &codStr);
int lancaNoSaldo(db::Lote &l, const QString &codStr, Money variacao, const QDate &data);

// The balance of the union's latest row up to the server's today (today's
// row, or the row that was current when today has none yet); none when the
// union has no row. One row read.
std::optional<Money> saldoDeHoje(db::Connection &c, const QString &codStr);
// The same with the day of that row.
struct SaldoDoDia {
    QDate dia;
    Money saldo;
};
std::optional<SaldoDoDia> saldoDoDiaDeHoje(db::Connection &c, const QString &codStr);
// The same read as a statement of a block (the index of its le()), and
// its answer.
int saldoDoDiaDeHoje(db::Lote &l, const QString &codStr);
std::optional<SaldoDoDia> saldoDoDia(const db::ResultSet &r);

// The balance an action read in its last block, after its postings and
// under its lock, kept for the balance panel, which would read it again
// once the action is stored. `saldoDaAcao`, at the announcement `a` of what
// was stored on `c`, gives it once, and only when the announcement is the
// action's own: nothing but its COMMIT went to the server on `c` since it
// was noted, and `a` names the tables the action had written then (a
// refusal's rollback, a reconnect or any other statement makes the panel
// read as before). Any announcement on `c` uses the note up.
void anotaSaldoDaAcao(db::Connection &c, const std::optional<SaldoDoDia> &saldo);
std::optional<SaldoDoDia> saldoDaAcao(const db::Connection &c, const db::Alteracao &a);

} // namespace qrv::app

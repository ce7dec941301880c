#pragma once
// The union's daily cash balance, for the main window and every page that
// moves cash: one balance row per day in vCaixa, for the session's union
// (DM->sessao().codStr), shown in the cash panel of the 'Fluxo de Caixa' tab.
//
// A cash posting belongs to the action that causes it. Open the action's
// transaction first; atualizaCaixa joins it, so the receipt, its posting and
// its audit row stand together or not at all:
//
//   try {
//       db::Transaction tx(DM->Socios);
//       ...                                   // the receipt's rows
//       atualizaCaixa(QStringLiteral("D"), valor, dataRecibo);
//       DM->gravaLog(...);
//       tx.commit();
//   } catch (const ErroCaixa &) {
//       return;   // the user has been told; nothing of the action stands
//   }
//
// Check the posting's date with recusaDataCaixa before the action writes
// anything: a date after today is also refused here, but only after the
// action's own writes, which the refusal then rolls back. Called with no
// transaction open, a failed posting says so and leaves the caller's
// already stored writes as they are.
#include "app/caixa/data_lancamento.h"
#include "core/already_shown.h"
#include "core/money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

namespace qrv::app {

// A posting that was refused or failed. The user has already seen the
// message; the caller lets it leave its transaction, which rolls the whole
// action back, and stops the action without a further message.
class ErroCaixa : public qrv::AlreadyShown {
public:
    using qrv::AlreadyShown::AlreadyShown;
};

// Where the balance text goes: the main window installs the setter of its
// cash panel (Panel22). Until one is installed the text goes nowhere. The
// panel is read again whenever an action stored on the data module's
// connection wrote the balance (vCaixa).
void setPainelCaixa(std::function<void(const QString &)> mostra);

// The first showing's step: every day from the union's latest balance row up
// to the server's today gets a row carrying that balance (a union without
// rows gets one of 0.00 for today); then today's balance is shown. Safe to
// run twice and on several workstations at once. Database errors reach the
// caller.
void carregaCaixa();

// One posting of cash: "D" takes `valor` out, any other letter (callers pass
// "C") puts it in, on the balance of `data` and of every later day. The rows
// are first carried forward to today, so a posting made after midnight in a
// program left open reaches today's balance. "Today" is the server's date.
// Postings of several workstations at once queue on the union's latest row.
// A posting without a date or dated after today is refused with a message before anything is written.
// When the update fails, the message says that nothing was recorded. Both
// throw ErroCaixa. The panel shows the posting once it is stored.
void atualizaCaixa(const QString &tipo, qrv::Money valor, const QDate &data);
// For callers that still hold a floating amount: rounded once to whole cents.
void atualizaCaixa(const QString &tipo, double valor, const QDate &data);

// Why a posting on `data` would be refused (no date, or after the server's
// today), or an empty text when it is acceptable. Show the text and stop
// before writing. Database errors reach the caller. The same rule against a
// given `hoje` is in app/caixa/data_lancamento.h.
QString recusaDataCaixa(const QDate &data);

// Shows today's balance, read as one row. When today has no row yet (the
// program has run past midnight), the balance of the latest earlier row is
// shown.
// It also makes that day the current row of the balance history (qryVCaixa).
void mostraCaixa();
// Shows a day's balance that was just set (the manual correction).
void mostraSaldoDoDia(const QDate &dia, qrv::Money saldo);
// The day whose balance the panel shows, the one its double click corrects;
// invalid before the first showing.
QDate diaDoPainelCaixa();

// The panel's text: "R$ 150,00", "-R$ 20,50" (the system's decimal separator,
// no thousands separator, a minus sign before the currency for a negative
// balance).
QString textoCaixa(qrv::Money saldo);

} // namespace qrv::app

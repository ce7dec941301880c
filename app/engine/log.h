#pragma once
// The audit log: one row of table Log per user action.
#include "app/engine/sessao.h"
#include "db/connection.h"
#include "db/lote.h"

namespace qrv::app {

// Appends one audit row; `dados` is cut to its column's 100 characters.
// Joins the caller's transaction when one is open. Errors reach the caller.
void gravaLog(db::Connection &c, const QString &codstr, int user, const QString &acao,
              const QString &modulo, const QString &dados);
inline void gravaLog(db::Connection &c, const Sessao &s, const QString &acao, const QString &modulo,
                     const QString &dados)
{
    gravaLog(c, s.codStr, s.usa, acao, modulo, dados);
}

// The same row as a statement of the action's block. `numero`, when given,
// is an expression of the block (a variable holding the number the block
// took) whose value follows `dados` in the row, the whole cut to 100.
void gravaLog(db::Lote &l, const Sessao &s, const QString &acao, const QString &modulo, const QString &dados,
              const QString &numero = QString());

} // namespace qrv::app

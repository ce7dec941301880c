#pragma once
// The audit log: one row of table Log per user action.
#include "app/engine/sessao.h"
#include "db/connection.h"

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

} // namespace qrv::app

#pragma once
// What the locking statements of an action lock: the statements one
// workstation sent while the action ran, taken from the server's general
// log, and the server's plan (EXPLAIN) of each one that locks rows (a
// locking read, an UPDATE, a DELETE, an INSERT ... SELECT).
#include "db/connection.h"

#include <QString>
#include <functional>
#include <vector>

namespace qrv::test {

struct PassoDoPlano {
    QString tabela, tipo, chave; // EXPLAIN's table, type and key
};

struct PlanoDeTrava {
    QString sql;
    std::vector<PassoDoPlano> passos;
};

// Runs `acao` with the general log on and returns the plan of each locking
// statement `estacao` sent meanwhile. `admin` is the server's
// administrator; the plans are asked on `estacao` itself, after `acao`.
// The statements inside stored functions are left out: explain them by
// hand. Those of a block (db::Lote) are explained one by one, each
// parameter given a stand-in of its kind.
std::vector<PlanoDeTrava> planosDasTravas(db::Connection &admin, db::Connection &estacao,
                                          const std::function<void()> &acao);

} // namespace qrv::test

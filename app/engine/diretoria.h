#pragma once
// The union's board and fiscal council (table Diretoria, one row per union).
#include "app/engine/sessao.h"

#include <QString>
#include <array>
#include <optional>

namespace qrv::db {
class Connection;
}

namespace qrv::app {

// The names in the order of the dialog's edits: president, vice-president,
// treasurer, secretary, then the four members of the fiscal council.
using Diretoria = std::array<QString, 8>;

// The session's union's board; nothing when the union has no row yet.
std::optional<Diretoria> leDiretoria(db::Connection &c, const Sessao &s);
// Stores the eight names, creating the union's row or updating it in one
// statement, so that two workstations saving at once cannot both try to
// create it.
void gravaDiretoria(db::Connection &c, const Sessao &s, const Diretoria &d);

} // namespace qrv::app

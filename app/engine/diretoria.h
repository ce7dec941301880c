#pragma once
// The union's board and fiscal council (table Diretoria, one row per union).
#include "app/engine/sessao.h"
#include "core/resultado.h"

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

// The board as it was read: its names and the row's edition (none when the
// union has no row yet).
struct DiretoriaLida {
    Diretoria nomes;
    std::optional<unsigned> edicao;
};

// The session's union's board; empty names without an edition when the
// union has no row yet.
DiretoriaLida leDiretoria(db::Connection &c, const Sessao &s);
// Stores the eight names over the board as it was read (`edicaoLida`):
// creates the union's row when it had none, otherwise updates it while it
// is still that edition. A row created or saved at another workstation
// meanwhile refuses the save with textoCadastroAlterado(), nothing written:
// the dialog reads it again.
Resultado<> gravaDiretoria(db::Connection &c, const Sessao &s, const Diretoria &d,
                           const std::optional<unsigned> &edicaoLida);

} // namespace qrv::app

#pragma once
// The locks of a member's family of rows. Every write to a member's rows
// (dependants, spouse, photos, possessions, livestock, properties and their
// crops, attachments) first locks the member's own DADOS row, which also
// proves that the member belongs to the session's union; a property is
// locked before its crops. So the locks of one family are always taken
// parent first, and two writes of one member queue instead of deadlocking.
#include "app/engine/sessao.h"
#include "db/connection.h"

#include <cstdint>

namespace qrv::members {

// Locks the member's row (until the transaction ends) when it is a member of
// the session's union; false otherwise.
bool travaSocio(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio);

// A child table of the member.
enum class Filho { Dependente, Conjuge, Posse, Criacao, Propriedade, Cultura };

// The member a child row belongs to, read without a lock (a row never
// changes member); 0 when the row is gone.
std::uint64_t socioDe(db::Connection &c, Filho tabela, std::uint64_t id);

// Both: locks the member of the child row and returns it; 0 when the row is
// gone or belongs to another union's member.
std::uint64_t travaSocioDe(db::Connection &c, const app::Sessao &s, Filho tabela, std::uint64_t id);

} // namespace qrv::members

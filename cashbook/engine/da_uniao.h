#pragma once
// Whether a row a cash-book write points at (the other party, a bank account,
// a rubric, an agreement product) is the session's union's. A write given an
// id of another union is refused as if the id were blank.
#include "app/engine/sessao.h"
#include "cashbook/engine/letras.h"
#include "db/connection.h"
#include "db/lote.h"

namespace qrv::cashbook {

enum class Registro { Pessoa, Empresa, Socio, Conta, Produto, RubricaEntrada, RubricaSaida };

// False for an id of 0 or below, an id no row has and a row of another
// union. A rubric may also be one of the shared rows every union sees.
bool daUniao(db::Connection &c, const app::Sessao &s, Registro registro, int id);

// The same check as a read of a block: the index of its le(), or -1 for an
// id of 0 or below (refused without asking). `achou` tells its answer.
int daUniao(db::Lote &l, const app::Sessao &s, Registro registro, int id);
bool achou(const db::RespostaLote &r, int i);

// The register a receipt's party letter ("P", "S", "E") names.
Registro registroDaParte(const QString &letra);
// The chart of the side's rubrics.
inline Registro rubricaDoLado(Lado lado) { return lado == Lado::Entrada ? Registro::RubricaEntrada : Registro::RubricaSaida; }

} // namespace qrv::cashbook

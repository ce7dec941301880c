#pragma once
// The two charts of accounts (RubricaE for income, RubricaS for expense):
// trees of at most three levels under the root row (id 1). A union sees its
// own rows and the federation's shared ones (code 9999).
#include "app/engine/sessao.h"
#include "cashbook/engine/letras.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QString>

namespace qrv::cashbook {

// The root row of both charts.
inline constexpr int idRaiz = 1;

// The chart's table: RubricaE for income, RubricaS for expense.
QString tabelaPlano(Lado lado);

// The chart's list for the trees and the rubric lookups: the active rows of
// the union and the shared ones, by code, with the display text `conta`.
QString sqlPlano(Lado lado);

// The display text of a rubric: each segment without its leading zeros,
// then a blank and the name ("001.012.003", "Taxas" -> "1.12.3 Taxas").
QString textoConta(const QString &rubrica, const QString &descricao);

// Adds an empty child below `idPai` and returns its id. The next code is one
// more than the largest segment among the parent's active children (the
// union's and the shared ones); the parent row is locked while it is taken,
// so two workstations get two codes. Refused below the third level, at 999
// children, and when the parent is gone.
Resultado<int> novaSubrubrica(db::Connection &c, const app::Sessao &s, Lado lado, int idPai);

// Renames a rubric or sets its accounting reference; the root refuses both.
// Each rubric call acts on the union's own rows and the shared ones only; a
// row of another union is refused as gone.
Resultado<> alteraDescricao(db::Connection &c, const app::Sessao &s, Lado lado, int id, const QString &descricao);
Resultado<> alteraContabil(db::Connection &c, const app::Sessao &s, Lado lado, int id, const QString &contabil);

// Deletes a rubric with its children and grandchildren, of any union, in
// one transaction. The root is left alone (refused without a message).
Resultado<> excluiRubrica(db::Connection &c, const app::Sessao &s, Lado lado, int id);

// The deletion question of the 'Excluir' buttons.
QString perguntaExcluiRubrica(Lado lado, const QString &descricao);

} // namespace qrv::cashbook

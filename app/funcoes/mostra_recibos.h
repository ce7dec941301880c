#pragma once
// The next receipt numbers of the union, in the two labels of the
// 'Fluxo de Caixa' tab.
#include "db/query.h"

class QLabel;

namespace Funcoes {

// Reads the union's settings row again (the data module's qryConfig, its
// union already set) and shows the next expense number in `nReciboS` and
// the next income number in `nReciboE`, six digits zero-filled ("000042").
// With one sequence for both kinds (`mesmo`), both show the expense number.
// A union without a settings row shows no numbers.
void mostraRecibos(qrv::db::Query &qryConfig, QLabel &nReciboS, QLabel &nReciboE);

} // namespace Funcoes

#pragma once
// The money edits' shared behaviour: entering an edit that holds 0 clears it
// for typing; leaving it empty or at "R$ 0,00" shows 0 again. The RE pair
// serves the income receipt's unit value and the dues fields, the RS pair
// the expense receipt, the accumulated receipts, the bills and the salaries.
namespace qrv::gui {
class MoneyEdit;
}

namespace Funcoes {

void valorUnREEnter(qrv::gui::MoneyEdit &edit);
void valorUnREExit(qrv::gui::MoneyEdit &edit);
void valorUnRSEnter(qrv::gui::MoneyEdit &edit);
void valorUnRSExit(qrv::gui::MoneyEdit &edit);

// Binds an edit's entering and leaving to the RE or RS pair.
void ligaValorUnRE(qrv::gui::MoneyEdit &edit);
void ligaValorUnRS(qrv::gui::MoneyEdit &edit);

} // namespace Funcoes

// Steps of the shell that act on the pages of the member register, the
// dues, the cash book, the agreements and the cards. Each page fills its
// own step when it is built; until then the step does nothing.
#include "app/forms/frmPrincipal.h"

namespace qrv::app {

// Creation: the record sheet's and the member list's first items checked,
// the dues grid's month titles and the dues page's dates and years.
void TfPrincipal::preparaPaginas() {}

// First showing after the login: the selected nodes of both charts of
// accounts expanded.
void TfPrincipal::expandeContas() {}

// Every showing: the cash-flow report's period at the current year and month.
void TfPrincipal::atualizaPeriodoFluxo() {}

// Every showing: the dues page's "Atualizar o saldo do Caixa" from the
// union's settings.
void TfPrincipal::atualizaSaldoMensalidades() {}

// Every showing: the agreements page's order and settlement dates at now.
void TfPrincipal::atualizaDatasConvenios() {}

// Every showing: the card counters of the 'Informações' page.
void TfPrincipal::AtualizaInfoCartao() {}

// Entering 'Sócios' with a member open: reopens idSocio.
void TfPrincipal::editaSocio() {}

// Entering 'Mensalidades': the interval panel, the value and year edits
// and the total, by the pay-by-interval switch.
void TfPrincipal::ajustaPagamentoIntervalo(bool) {}

// After the values save: the dues page's value edit.
void TfPrincipal::copiaMensalidade(Money) {}

// After the values save: the dues entry panel reset.
void TfPrincipal::limpaFin() {}

// Enlarging or restoring: the dues grid's default column width and row
// height grow or shrink by delta.
void TfPrincipal::ajustaGradeMensalidades(int) {}

} // namespace qrv::app

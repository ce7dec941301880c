#pragma once
// The program's eight appearance styles, chosen by index (0 to 7). The
// index is what each user keeps; the names and captions come in index order.
#include <QStringList>

namespace qrv::app {

// The styles' names, in index order.
QStringList nomesEstilos();
// The captions of the styles on the 'Configurações' page, in index order.
QStringList legendasEstilos();
// Switches the whole application to style `indice` at once. An index
// outside 0 to 7 applies nothing and leaves the current style.
void aplicaEstilo(int indice);
// The index of the style applied last; -1 before any.
int estiloAtual();

} // namespace qrv::app

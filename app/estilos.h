#pragma once
// The program's eight appearance styles, chosen by index (0 to 7).
#include <QStringList>

namespace qrv::app {

// The styles' names, in index order.
QStringList nomesEstilos();
// Switches the whole application to style `indice` at once; an index out
// of range falls back to style 0.
void aplicaEstilo(int indice);

} // namespace qrv::app

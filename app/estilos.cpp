/*
 * Offers no style names and leaves the appearance as it is.
 */
#include "estilos.h"

namespace qrv::app {

QStringList nomesEstilos() { return {}; }

void aplicaEstilo(int) {}

} // namespace qrv::app

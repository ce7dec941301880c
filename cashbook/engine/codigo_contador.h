#pragma once
// The code a union hands to its accountant: the first three letters of the
// union's name (accents folded, upper case, "X" when fewer) and its code.
#include <QString>

namespace qrv::cashbook {

// "ITAPEVA", "0042" give "ITA0042".
QString codigoContador(const QString &sindicato, const QString &codStr);

} // namespace qrv::cashbook

#pragma once
// The list of the federation's unions, as the login and the member page
// offer it.
#include <QString>

namespace qrv::app::login {

// Every union of COMUM.dbasico: id (the code), status 0, and str, the
// union's name, or its municipality's name when it has none; by str.
QString sqlSindicatos();

// A union's code as the rows carry it: four digits, zero-filled.
QString codigoSindicato(int codigo);

} // namespace qrv::app::login

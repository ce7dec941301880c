#pragma once
// An amount of money in Portuguese words, as receipts print it beside the
// figures: "um mil , duzentos e trinta e quatro reais e cinquenta e seis
// centavos ". Every word keeps its trailing space, so the text ends in one.
#include "core/money.h"

#include <QString>

namespace Funcoes {

// Up to 999999999.99. A larger amount is told to the user in a message and
// gives the empty text, as does 0. A negative amount is written as its absolute
// value.
QString extenso(qrv::Money valor);

// For callers that still hold a floating amount: rounded once to whole cents,
// so the words match the amount shown beside them (9.999 is "dez reais ").
QString extenso(double valor);

} // namespace Funcoes

#pragma once
// Month names and the two texts that describe the months of a dues receipt,
// in Portuguese whatever the process locale is.
#include <QString>
#include <array>

namespace qrv::members {

// 'Janeiro' ... 'Dezembro' for 1 to 12.
QString nomeMes(int mes);

using MesesMarcados = std::array<bool, 12>; // January first

// Months mode: "Março Abril de 2024".
QString listaMeses(const MesesMarcados &marcados, int ano);
// Months mode: "05/2024" for one month, "De 01 ate 03/2024" for several.
QString formaCurta(const MesesMarcados &marcados, int ano);
// Interval mode (both texts): "De 11/2023 até 2/2024".
QString formaIntervalo(int mesInicial, int anoInicial, int mesFinal, int anoFinal);

// The payment date line of the printed receipt: "12 de março de 2024".
QString dataPorExtenso(int dia, int mes, int ano);

} // namespace qrv::members

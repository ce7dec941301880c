#pragma once
// The counts behind the 'Gráficos' sheet and the log sheet's filter.
#include "db/connection.h"

#include <QString>
#include <vector>

namespace qrv::members {

enum class OpcaoGrafico { Nenhuma, Sexo, FaixaEtaria, Atividade };

struct PontoGrafico {
    QString leg;
    qlonglong tot = 0;
};

struct Grafico {
    QString titulo;
    std::vector<PontoGrafico> pontos;   // in the result's order, x = 1, 2, ...
};

// The union's live members counted by the option; with `somenteAdimplentes`
// only those in good standing. Ages are whole 365-day periods. No option
// gives an empty chart titled "Gráficos".
Grafico contaGrafico(db::Connection &c, const QString &codStr, OpcaoGrafico o, bool somenteAdimplentes);

// The module pattern of the log filter's items, 'Sócios' to 'Todos'.
QString moduloLog(int item);

} // namespace qrv::members

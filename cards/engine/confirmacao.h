#pragma once
// What the card confirmation shows of an employee: the holder's data, the
// day of the request, the union and its region.
#include "db/connection.h"

#include <QString>
#include <cstdint>

namespace qrv::cards {

struct DadosConfirmacao {
    QString nome, cpf, rg;
    QString data;       // today, "dd-MM-yyyy"
    QString sindicato;  // the union's name
    QString regional;   // the region's name
};

// Read by key: the employee of the union, the union's settings row and the
// region of the session. Nothing found leaves a text empty.
DadosConfirmacao leConfirmacao(db::Connection &c, const QString &codStr, const QString &codReg, std::uint64_t idFunc);

} // namespace qrv::cards

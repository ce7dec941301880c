#pragma once
// The statements of the member and dues pages' named queries.
#include <QString>

namespace qrv::members {

struct ConsultaPagina {
    const char *nome;
    const char *sql;
};

// qryConsulta, qryDados, qryConsulta2, qryFinanceiro.
const ConsultaPagina *consultasPaginas(int &quantas);

} // namespace qrv::members

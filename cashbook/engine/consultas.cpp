#include "cashbook/engine/consultas.h"

namespace qrv::cashbook {

// The cash book.
const std::vector<app::QueryDef> &consultas()
{
    static const std::vector<app::QueryDef> defs = {
        {"qryContasEntrada", "dtsContasEntrada", ""},
        {"qryContasSaida", "dtsContasSaida", ""},
        {"qryConta", "dtsConta", ""},
        {"qryPessoas", "dtsPessoas", ""},
        {"qryEmpresas", "dtsEmpresas", ""},
        {"qryPessoasConsulta", "", ""},
        {"qryEmpresasConsulta", "", ""},
        {"qrySociosConsulta", "", ""},
        {"qryRecibosS", "dtsRecibosS", ""},
        {"qryRecibosE", "dtsRecibosE", ""},
        {"qryProdutosS", "", "", {{"id", "-1"}}},
        {"qryProdutosE", "", "", {{"id", "-1"}}},
        {"qryHistoricoDelete", "dtsHistoricoDeelete", "", {{"tipo", "2"}, {"tipo2", "E"}}},
        {"qryAdicional", "", ""},
        {"qryRecibosA", "dtsRecibosA", ""},
        {"qryNotas", "dtsNotas", ""},
        {"qryNotasA", "dtsNotasA", ""},
        {"qryProdutosN", "dtsProdutosN", "", {{"id", "-1"}}},
        {"qryFolha", "dtsFolha", ""},
        {"qrySalarios", "dtsSalarios", ""},
        {"qryPessoasSTR", "", ""},
        {"qryAdiantamentos", "dtsAdiantamentos", ""},
        {"qryAdiantamentosD", "dtsAdiantamentosD", ""},
        {"qryMovimentaT", "dtsMovimentaT", ""},
        {"qryMovimentaE", "dtsMovimentaE", ""},
        {"Fluxo", "", "SELECT * FROM Fluxo WHERE codStr = :codStr ORDER BY Caixa, Data, ID, ES, Nome"},
        {"rpRelRubrica", "", ""},
        {"qryPedidosS", "dtsPedidosS", ""},
        {"qryPedidos", "dtsPedidos", "", {{"Status", "0"}}},
        {"qryEspecies", "dtsEspecies", ""},
    };
    return defs;
}

} // namespace qrv::cashbook

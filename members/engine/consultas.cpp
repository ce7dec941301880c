#include "members/engine/consultas.h"

namespace qrv::members {

// The member register, its details and lists.
const std::vector<app::QueryDef> &consultasSocios()
{
    static const std::vector<app::QueryDef> defs = {
        {"qryConsulta", "dtaConsulta", ""},
        {"qryDados", "", ""},
        {"qryDependentes", "dtsDependentes", ""},
        {"qryPosses", "dtsPosses", ""},
        {"qryCriacoes", "dtsCriacoes", ""},
        {"qryPropriedades", "dtsPropriedades", ""},
        {"qryOcupacao", "dtsOcupacao", ""},
        {"qryAnexosF", "", ""},
        {"qryAnexos", "dtsAnexos", "SELECT * FROM ANEXOS WHERE idSocio = :idSocio AND foto <> 1 ORDER BY id"},
        {"qryServicos", "dtsServicos", ""},
        {"qryTipoServicos", "dtsTipoServicos", ""},
        {"qryFunc", "dtsColabora",
         "SELECT * FROM Portal.Funcionarios WHERE CodStr = :codstr AND Status = 0 ORDER BY Nome"},
        {"qryAnexosFunc", "drsAnexosFunc", "SELECT * FROM Portal.ANEXOS WHERE idFunc = :idFunc ORDER BY id"},
        {"qryIncSorteio", "", ""},
        {"qryListaS", "", ""},
        {"qryListaF", "", ""},
        {"Q1", "", "", {}, true},
        {"Q2", "", "", {}, true},
    };
    return defs;
}

// The dues.
const std::vector<app::QueryDef> &consultasMensalidades()
{
    static const std::vector<app::QueryDef> defs = {
        {"qryConsulta2", "dtaConsulta2", ""},
        {"qryFinanceiro", "", ""},
        {"qryHistoricoDeleteMensa", "dtsHistoricoDeleteMensa", "", {{"tipo", "0"}, {"socio", "%"}}},
    };
    return defs;
}

// The member reports.
const std::vector<app::QueryDef> &consultasRelatorios()
{
    static const std::vector<app::QueryDef> defs = {
        {"qryConsulta3", "dtaConsulta3", ""},
        {"rpPrincipais", "", ""},
        {"rpAdicionais", "", ""},
        {"rpConjuge", "", ""},
        {"rpPosses", "", ""},
        {"rpCriacoes", "", ""},
        {"rpPropriedades", "", ""},
        {"rpOcupacao", "", ""},
        {"rpDependentes", "", ""},
        {"rpFinanceiro", "", ""},
        {"rpLista", "", ""},
        {"qryExclui", "dtsExclui", ""},
        {"rpListaExlui", "", ""},
        {"qryListaC", "", ""},
    };
    return defs;
}

} // namespace qrv::members

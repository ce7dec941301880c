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
        {"qryAnexos", "dtsAnexos", ""},
        {"qryServicos", "dtsServicos", ""},
        {"qryTipoServicos", "dtsTipoServicos", ""},
        {"qryFunc", "dtsColabora", ""},
        {"qryAnexosFunc", "drsAnexosFunc", ""},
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

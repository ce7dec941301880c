#include "members/engine/consultas.h"

#include "members/engine/dependentes.h"
#include "members/engine/historico_mensalidades.h"
#include "members/engine/propriedades.h"
#include "members/engine/servicos.h"

namespace qrv::members {

// The member register, its details and lists.
const std::vector<app::QueryDef> &consultasSocios()
{
    static const std::vector<app::QueryDef> defs = {
        {"qryConsulta", "dtaConsulta",
         "SELECT id, nome, cpf, matricula, ci, inadimplente FROM DADOS WHERE cod = :codstr AND status = 'A' "
         "ORDER BY nome"},
        {"qryDados", "",
         "SELECT DADOS.*, CONJUGE.id AS id_1, CONJUGE.nome AS nome_1, CONJUGE.ci AS ci_1, CONJUGE.cpf AS cpf_1, "
         "CONJUGE.nascimento AS nascimento_1, CONJUGE.atividade AS atividade_1, CONJUGE.idSocio, CONJUGE.dependente "
         "FROM DADOS LEFT JOIN CONJUGE ON CONJUGE.idSocio = DADOS.id WHERE DADOS.id = :idSocio"},
        {"qryDependentes", "dtsDependentes", textoDependentes},
        {"qryPosses", "dtsPosses", textoPosses},
        {"qryCriacoes", "dtsCriacoes", textoCriacoes},
        {"qryPropriedades", "dtsPropriedades", textoPropriedades},
        {"qryOcupacao", "dtsOcupacao", textoOcupacao},
        {"qryAnexosF", "", ""},
        {"qryAnexos", "dtsAnexos", "SELECT * FROM ANEXOS WHERE idSocio = :idSocio AND foto <> 1 ORDER BY id"},
        {"qryServicos", "dtsServicos", textoServicos},
        {"qryTipoServicos", "dtsTipoServicos", textoTipoServicos},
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
        {"qryConsulta2", "dtaConsulta2",
         "SELECT id, nome, cpf, matricula, perdesc, endereco, localidade FROM DADOS WHERE cod = :codstr "
         "AND status = 'A' ORDER BY nome"},
        {"qryFinanceiro", "", "SELECT * FROM FINANCEIRO WHERE idSocio = :socio AND deletado = 0 ORDER BY ano, mes"},
        {"qryHistoricoDeleteMensa", "dtsHistoricoDeleteMensa", textoHistoricoDeleteMensa, {{"tipo", "0"}, {"socio", "%"}}},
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

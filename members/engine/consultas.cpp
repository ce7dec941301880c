/*
 * Holds the SQL of the member screens and reports as three tables of named query definitions:
 * register, dues and reports. Each table is built on the first call of its function and handed out
 * by reference afterwards. Values reach the SQL through named placeholders such as :codstr and
 * :idSocio, so a placeholder renamed here must be renamed where it is filled. Some texts are
 * written out here, others are constants that come from the included engine headers, and some
 * names are listed with an empty text.
 */
#include "members/engine/consultas.h"

#include "members/engine/dependentes.h"
#include "members/engine/historico_mensalidades.h"
#include "members/engine/listas.h"
#include "members/engine/pagamento.h"
#include "members/engine/propriedades.h"
#include "members/engine/servicos.h"
#include "members/engine/socio.h"

namespace qrv::members {

// Used by both qryExclui and rpListaExlui, so the list and its report show the same rows. Members
// with status 'A' are left out; a status other than F, M or X reads 'OUTROS'. The raw status stays
// beside its text. :motivo is a LIKE pattern: 'F' gives only the deceased, '%' every reason.
const char *const sqlExcluidosPorMotivo =
    "SELECT cpf AS CPF, matricula AS Matricula, nome AS Nome, CASE status WHEN 'F' THEN 'FALECIDO' "
    "WHEN 'M' THEN 'MUDOU' WHEN 'X' THEN 'DESLIGOU-SE' ELSE 'OUTROS' END AS Motivo, "
    "DATE(modificacao) AS Modificacao, status, id FROM DADOS WHERE cod = :codstr AND status <> 'A' "
    "AND status LIKE :motivo ORDER BY nome, id";

// The member register, its details and lists.
const std::vector<app::QueryDef> &consultasSocios()
{
    // The id after the name in qryConsulta gives members of the same name a fixed order. qryAnexos
    // skips the rows with foto = 1, which hold the photo and not an attachment. The attachment
    // queries filter by owner id alone, so the id must already belong to the session's union.
    static const std::vector<app::QueryDef> defs = {
        {"qryConsulta", "dtaConsulta",
         "SELECT id, nome, cpf, matricula, ci, inadimplente FROM DADOS WHERE cod = :codstr AND status = 'A' "
         "ORDER BY nome, id"},
        {"qryDados", "", textoDados},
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
    // qryConsulta2 picks the same members in the same order as qryConsulta, with other columns.
    static const std::vector<app::QueryDef> defs = {
        {"qryConsulta2", "dtaConsulta2",
         "SELECT id, nome, cpf, matricula, perdesc, endereco, localidade FROM DADOS WHERE cod = :codstr "
         "AND status = 'A' ORDER BY nome, id"},
        {"qryFinanceiro", "", textoFinanceiro},
        {"qryHistoricoDeleteMensa", "dtsHistoricoDeleteMensa", textoHistoricoDeleteMensa, {{"tipo", "0"}, {"socio", "%"}}},
    };
    return defs;
}

// The member reports.
const std::vector<app::QueryDef> &consultasRelatorios()
{
    // A civil code outside the list, such as 7, gives an empty text. ELT counts from 1, hence
    // atividade + 1: 0 gives 'ASSALARIADO(A)', 5 gives 'OUTROS' and 6 gives NULL. CULTURAS rows
    // are reached through their property, as they are joined by idProp. rpFinanceiro gives one row
    // per year; DISTINCT lists a month once even with several dues, and months other than January
    // carry a leading space, so 1, 2 and 12 read "01, 02, 12".
    static const std::vector<app::QueryDef> defs = {
        {"qryConsulta3", "dtaConsulta3",
         "SELECT id, nome, cpf, matricula, endereco, localidade, associacao, nascimento, dtaEstCivil, "
         "CASE civil WHEN 0 THEN 'Casado(a)' WHEN 1 THEN 'Solteiro(a)' WHEN 2 THEN 'Viuvo(a)' WHEN 3 THEN 'Separado(a)' WHEN 4 THEN 'Divorciado(a)' WHEN 5 THEN 'União Estável' WHEN 6 THEN 'Outros' WHEN 9 THEN 'Não Informado' ELSE '' END AS civil FROM DADOS WHERE cod = :codstr AND status = 'A' ORDER BY nome, id"},
        {"rpPrincipais", "",
         "SELECT nome, matricula, localidade, endereco, cidade, cep, cpf, ci, "
         "IF(sexo = 0, 'MASCULINO', 'FEMININO') AS sexo, nascimento, associacao FROM DADOS WHERE id = :idSocio"},
        {"rpAdicionais", "",
         "SELECT apelido, fone, cei, tp, titulo, previdencia, renda, pai, mae, perdesc, obs, "
         "CASE civil WHEN 0 THEN 'Casado(a)' WHEN 1 THEN 'Solteiro(a)' WHEN 2 THEN 'Viuvo(a)' WHEN 3 THEN 'Separado(a)' WHEN 4 THEN 'Divorciado(a)' WHEN 5 THEN 'União Estável' WHEN 6 THEN 'Outros' WHEN 9 THEN 'Não Informado' ELSE '' END AS civil, dtaEstCivil, "
         "ELT(atividade + 1, 'ASSALARIADO(A)', 'APOSENTADO(A)', 'PROPRIETÁRIO(A) RURAL', 'REGIME ECONOMIA FAMILIAR', "
         "'PARCEIRO(A), ARRENDATÁRIO(A), POSSEIRO(A)', 'OUTROS') AS atividade, email, CT FROM DADOS WHERE id = :idSocio"},
        {"rpConjuge", "",
         "SELECT nome, id, ci, cpf, nascimento, atividade AS atividadeC FROM CONJUGE WHERE idSocio = :idSocio"},
        {"rpPosses", "", "SELECT * FROM POSSES WHERE idSocio = :idSocio ORDER BY id"},
        {"rpCriacoes", "", "SELECT * FROM CRIACOES WHERE idSocio = :idSocio ORDER BY id"},
        {"rpPropriedades", "", "SELECT * FROM PROPRIEDADES WHERE idSocio = :idSocio ORDER BY id"},
        {"rpOcupacao", "",
         "SELECT c.* FROM CULTURAS c JOIN PROPRIEDADES p ON p.id = c.idProp WHERE p.idSocio = :idSocio "
         "ORDER BY p.id, c.id"},
        {"rpDependentes", "", "SELECT * FROM DEPENDENTES WHERE idSocio = :idSocio AND status = 0 ORDER BY id"},
        {"rpFinanceiro", "",
         "SELECT ano, GROUP_CONCAT(DISTINCT IF(mes = 1, '01', CONCAT(' ', LPAD(mes, 2, '0'))) ORDER BY mes "
         "SEPARATOR ',') AS mes FROM FINANCEIRO WHERE idSocio = :idSocio AND deletado = 0 GROUP BY ano ORDER BY ano"},
        {"rpLista", "", ""},
        {"qryExclui", "dtsExclui", sqlExcluidosPorMotivo, {{"motivo", "%"}}},
        {"rpListaExlui", "", sqlExcluidosPorMotivo, {{"motivo", "%"}}},
        {"qryListaC", "", ""},
    };
    // The reference stays valid for later calls, since the table is static and const.
    return defs;
}

} // namespace qrv::members

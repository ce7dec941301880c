#include "app/dm/catalogue.h"

namespace qrv::app {

const std::vector<QueryDef> &queryCatalogue()
{
    static const std::vector<QueryDef> defs = {
        // Scratch queries: their statement is set before each use.
        {"qryGeral", "", ""},
        {"qryGeral2", "", ""},
        {"qryGeral3", "", ""},
        // Session and settings.
        {"Versao", "", "SELECT versao FROM Versao"},
        {"qryUsuarios", "dtsUsuarios", "SELECT * FROM Usa WHERE codStr = :codStr ORDER BY nome"},
        {"qryControle", "", "SELECT * FROM CONTROLE WHERE codstr = :codstr"},
        {"qryLog", "", "SELECT * FROM Log WHERE codstr = :codstr"},
        {"relLog", "dtsRelLog",
         "SELECT u.nome, l.`time`, l.acao, l.modulo, l.dados FROM Log l LEFT JOIN Usa u ON l.`user` = u.id "
         "WHERE l.codstr = :codstr AND l.`time` >= '2020-01-01' AND l.modulo LIKE :modulo "
         "ORDER BY l.`time` DESC, l.id DESC",
         {{"modulo", "%"}}},
        {"qryConfig", "", "SELECT * FROM Config WHERE codstr = :codstr"},
        {"qryVCaixa", "dtsVCaixa", "SELECT * FROM vCaixa WHERE codstr = :codStr ORDER BY data"},
        // Members.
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
        // Dues.
        {"qryConsulta2", "dtaConsulta2", ""},
        {"qryFinanceiro", "", ""},
        {"qryHistoricoDeleteMensa", "dtsHistoricoDeleteMensa", "", {{"tipo", "0"}, {"socio", "%"}}},
        // Member reports.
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
        // Cash book.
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
        {"Fluxo", "", ""},
        {"rpRelRubrica", "", ""},
        {"qryPedidosS", "dtsPedidosS", ""},
        {"qryPedidos", "dtsPedidos", "", {{"Status", "0"}}},
        {"qryEspecies", "dtsEspecies", ""},
        // Cards.
        {"qryRelaCart", "dtsRelaCart", ""},
    };
    return defs;
}

} // namespace qrv::app

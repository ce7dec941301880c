#include "cashbook/engine/consultas.h"

#include "cashbook/engine/cadastros.h"
#include "cashbook/engine/listas.h"
#include "cashbook/engine/plano_contas.h"

#include <QByteArray>
#include <deque>

namespace qrv::cashbook {

namespace {

// The statements built by the engine, kept for the life of the program (the
// definitions hold plain C strings).
const char *guarda(const QString &sql)
{
    static std::deque<QByteArray> textos;
    textos.push_back(sql.toUtf8());
    return textos.back().constData();
}

} // namespace

// The cash book.
const std::vector<app::QueryDef> &consultas()
{
    static const std::vector<app::QueryDef> defs = {
        {"qryContasEntrada", "dtsContasEntrada", guarda(sqlPlano(Lado::Entrada))},
        {"qryContasSaida", "dtsContasSaida", guarda(sqlPlano(Lado::Saida))},
        {"qryConta", "dtsConta", guarda(sqlCadastro(Cadastro::Contas))},
        {"qryPessoas", "dtsPessoas", guarda(sqlCadastro(Cadastro::Pessoas))},
        {"qryEmpresas", "dtsEmpresas", guarda(sqlCadastro(Cadastro::Empresas))},
        {"qryPessoasConsulta", "", guarda(sqlPessoasConsulta()), {{"apelido", "%%"}}},
        {"qryEmpresasConsulta", "", guarda(sqlEmpresasConsulta()), {{"apelido", "%%"}}},
        {"qrySociosConsulta", "", guarda(sqlSociosConsulta()), {{"nome", "%%"}, {"apelido", "%%"}}},
        {"qryRecibosS", "dtsRecibosS", guarda(sqlRecibos(Lado::Saida))},
        {"qryRecibosE", "dtsRecibosE", guarda(sqlRecibos(Lado::Entrada))},
        {"qryProdutosS", "", "", {{"id", "-1"}}},
        {"qryProdutosE", "", "", {{"id", "-1"}}},
        {"qryHistoricoDelete", "dtsHistoricoDeelete", guarda(sqlHistoricoDelete()), {{"tipo", "2"}, {"tipo2", "E"}}},
        {"qryAdicional", "", guarda(sqlAdicional())},
        {"qryRecibosA", "dtsRecibosA", guarda(sqlRecibosA())},
        {"qryNotas", "dtsNotas", ""},
        {"qryNotasA", "dtsNotasA", ""},
        {"qryProdutosN", "dtsProdutosN", "", {{"id", "-1"}}},
        {"qryFolha", "dtsFolha", ""},
        {"qrySalarios", "dtsSalarios", ""},
        {"qryPessoasSTR", "", guarda(sqlPessoasSTR())},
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

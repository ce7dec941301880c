/*
 * Builds the cash book's query catalogue once, on the first call of consultas(), and lets
 * sqlConsulta look up a statement in it by name. Statements composed by the other engine modules
 * arrive as QString, so guarda stores their UTF-8 bytes and hands the table a pointer to them; the
 * fixed statements are string literals and need no such keeping. Later calls share the same table,
 * and nothing here alters it or the stored texts after that. The statements that filter on :codStr
 * show no default for it in their entry, so the value must come from whoever runs them.
 */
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
    // A deque doesn't move its existing elements on push_back, so pointers handed out earlier stay
    // good while the table is still being filled. This object is also finished before the table
    // that calls guarda, and statics are destroyed in reverse order, so the texts outlive the
    // definitions that point at them.
    static std::deque<QByteArray> textos;
    // toUtf8 returns a temporary; it has to be stored here before its address is taken, or the
    // pointer would dangle at the end of the statement.
    textos.push_back(sql.toUtf8());
    // The pointer is good only while the stored element is left unchanged, so entries must not be
    // edited or removed.
    return textos.back().constData();
}

} // namespace

// The cash book.
const std::vector<app::QueryDef> &consultas()
{
    // An entry gives a name, a second name, the statement and the parameters with starting values.
    // "%%" makes a LIKE filter accept any non-null text until the user types one. In
    // qryAdiantamentos the 'F' receipts are summed in a subquery, since joining them would
    // multiply the 'Z' rows: 500,00 in 'Z' and 200,00 in 'F' give a total of 300,00. The date
    // '2100-12-30' in qryPedidosS must stay equal to semVencimento in convenios.h. In qryPedidos,
    // pago is NULL, not zero, for an order without live payments.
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
        {"qryNotas", "dtsNotas",
         "SELECT n.id, n.tipoNota, n.idEmpresa, n.pagamento, n.idPagamento, n.data, n.valor, n.nDoc, n.Obs, n.dataQuitacao, "
         "e.nome, e.abrev, e.cnpj FROM Notas n JOIN Empresas e ON e.id = n.idEmpresa "
         "WHERE n.codStr = :codStr AND n.status = 0 AND n.pagamento <> 'A' AND e.nome LIKE :nome "
         "AND CAST(n.data AS CHAR) LIKE :data AND CAST(n.valor AS CHAR) LIKE :valor ORDER BY n.data DESC, n.id DESC",
         {{"nome", "%%"}, {"data", "%%"}, {"valor", "%%"}}},
        {"qryNotasA", "dtsNotasA",
         "SELECT n.id, n.nDoc, n.data, n.valor, n.idEmpresa, e.nome FROM Notas n JOIN Empresas e ON e.id = n.idEmpresa "
         "WHERE n.codStr = :codStr AND n.status = 0 AND n.pagamento = 'A' ORDER BY n.data DESC, n.id DESC"},
        {"qryProdutosN", "dtsProdutosN",
         "SELECT p.id, p.idNota, p.quantidade, p.valor, p.idRubrica, LEFT(r.descricao, 30) AS descricao FROM ProdutosN p "
         "LEFT JOIN RubricaS r ON r.id = p.idRubrica WHERE p.idNota = :id ORDER BY p.id",
         {{"id", "-1"}}},
        {"qryFolha", "dtsFolha", "SELECT id, codStr, pessoa, nome, salario1, salario2, sel FROM Folha WHERE codStr = :codStr ORDER BY nome"},
        {"qrySalarios", "dtsSalarios",
         "SELECT s.id, p.nome, s.salario, CONCAT(s.mes, '/', s.ano) AS Competencia, s.data, r.descricao, "
         "CASE s.pagamento WHEN 'D' THEN 'Dinheiro' WHEN 'T' THEN 'Depósito' WHEN 'C' THEN 'Cheque' END AS Tipo, s.pagamento "
         "FROM Salarios s LEFT JOIN Pessoas p ON p.id = s.nome LEFT JOIN RubricaS r ON r.id = s.rubrica "
         "WHERE s.codStr = :codStr ORDER BY s.data DESC, p.nome"},
        {"qryPessoasSTR", "", guarda(sqlPessoasSTR())},
        {"qryAdiantamentos", "dtsAdiantamentos",
         "SELECT z.idNome AS id, z.idNome, z.nome, MAX(z.data) AS data, "
         "SUM(z.valor) - COALESCE((SELECT SUM(f.valor) FROM Recibos f WHERE f.codStr = z.codStr AND f.tipo = 'F' "
         "AND f.status = 0 AND f.nome = z.nome AND f.idNome = z.idNome), 0) AS total, "
         "LEFT(CASE z.nome WHEN 'P' THEN MAX(p.nome) WHEN 'S' THEN MAX(d.nome) WHEN 'E' THEN MAX(e.nome) END, 50) AS extenso "
         "FROM Recibos z LEFT JOIN Pessoas p ON z.nome = 'P' AND p.id = z.idNome "
         "LEFT JOIN DADOS d ON z.nome = 'S' AND d.id = z.idNome LEFT JOIN Empresas e ON z.nome = 'E' AND e.id = z.idNome "
         "WHERE z.codStr = :codStr AND z.tipo = 'Z' AND z.status = 0 GROUP BY z.codStr, z.nome, z.idNome ORDER BY extenso"},
        {"qryAdiantamentosD", "dtsAdiantamentosD",
         "SELECT r.id, r.idNome, r.nRecibo, r.data, r.valor, IF(r.tipo = 'Z', 'RECEBIDO', 'PAGO') AS tipo, "
         "LEFT(CASE r.nome WHEN 'P' THEN p.nome WHEN 'S' THEN d.nome WHEN 'E' THEN e.nome END, 50) AS extenso "
         "FROM Recibos r LEFT JOIN Pessoas p ON r.nome = 'P' AND p.id = r.idNome "
         "LEFT JOIN DADOS d ON r.nome = 'S' AND d.id = r.idNome LEFT JOIN Empresas e ON r.nome = 'E' AND e.id = r.idNome "
         "WHERE r.codStr = :codStr AND r.tipo IN ('Z', 'F') AND r.status = 0 AND r.nome = :nome AND r.idNome = :idNome "
         "ORDER BY r.data, r.id",
         {{"nome", ""}, {"idNome", "0"}}},
        {"qryMovimentaT", "dtsMovimentaT",
         "SELECT m.id, m.data, m.valor, LEFT(o.conta, 12) AS conta, LEFT(d.conta, 12) AS conta_1 FROM Movimentacao m "
         "LEFT JOIN Contas o ON o.id = m.contaO LEFT JOIN Contas d ON d.id = m.contaD "
         "WHERE m.codstr = :codStr AND m.tipo = 5 ORDER BY m.data, m.id"},
        {"qryMovimentaE", "dtsMovimentaE",
         "SELECT m.id, m.data, m.valor, LEFT(o.conta, 12) AS conta, m.cheque, "
         "CASE m.tipo WHEN 0 THEN 'Saque' WHEN 1 THEN 'Cheque' ELSE 'Depósito' END AS tipos FROM Movimentacao m "
         "LEFT JOIN Contas o ON o.id = m.contaO WHERE m.codstr = :codStr AND m.tipo <> 5 ORDER BY m.data DESC, m.id DESC"},
        {"Fluxo", "", "SELECT * FROM Fluxo WHERE codStr = :codStr ORDER BY Caixa, Data, ID, ES, Nome"},
        {"rpRelRubrica", "", ""},
        {"qryPedidosS", "dtsPedidosS",
         "SELECT s.id, s.Descricao, IF(s.Vencimento = '2100-12-30', 'SEM VENCIMENTO', DATE_FORMAT(s.Vencimento, '%d/%m/%Y')) "
         "AS Vencimento, s.Vencimento AS dataVencimento, e.Nome AS Especie, IF(s.Safra = 1, 'SAFRINHA', IF(s.Safra = 0, 'SAFRA', '')) AS Tipo, "
         "s.Valor, s.Qtde, CASE s.Medida WHEN 0 THEN 'SACAS' WHEN 1 THEN 'KG' ELSE 'Unidades' END AS Medida, s.rContabil "
         "FROM PedidosS s LEFT JOIN Especies e ON e.Id = s.Especie "
         "WHERE s.CodStr = :codStr AND s.Status = 0 AND s.Vencimento >= CURDATE() ORDER BY s.Descricao"},
        {"qryPedidos", "dtsPedidos",
         "SELECT p.id AS idPed, d.id, d.nome, p.Data, p.Qtde, p.Valor, s.Descricao, p.idPedidoS, p.vencimento, "
         "(SELECT SUM(pp.valor) FROM PagPedidos pp WHERE pp.idPedidos = p.id AND (pp.idRecibo = 0 OR EXISTS "
         "(SELECT 1 FROM Recibos r WHERE r.id = pp.idRecibo AND r.status = 0))) AS pago, "
         "(SELECT MAX(pp.acordo) FROM PagPedidos pp WHERE pp.idPedidos = p.id AND pp.idRecibo = 0) AS acordo "
         "FROM Pedidos p JOIN PedidosS s ON s.id = p.idPedidoS LEFT JOIN DADOS d ON d.id = p.idSocio "
         "WHERE p.codStr = :codStr AND p.Status = :Status ORDER BY d.nome, d.id",
         {{"Status", "0"}}},
        {"qryEspecies", "dtsEspecies", "SELECT Id, Nome FROM Especies ORDER BY Nome"},
    };
    // Callers get a reference to the shared table, so pointers to its names and statements may be
    // held without copying them.
    return defs;
}

// The name is compared exactly, capitals included: "Fluxo" is found and "fluxo" is not. The result
// is a fresh QString decoded from UTF-8, which keeps accented texts such as 'Depósito' intact.
QString sqlConsulta(const char *nome)
{
    // A linear search that stops at the first match, so a second entry under the same name would
    // never be reached.
    for (const app::QueryDef &d : consultas())
        if (qstrcmp(d.name, nome) == 0)
            return QString::fromUtf8(d.sql);
    // An unknown name raises no error, so a caller has to test for an empty result before running
    // it.
    return QString();
}

} // namespace qrv::cashbook

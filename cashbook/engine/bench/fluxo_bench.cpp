// The cash-flow report's run on a large union, beside a set-based yardstick.
//
//   fluxo_bench
//       Starts a private server, builds a union of 10,000 members with ten
//       years (2015-2024) of dues, receipts, bills, salaries and account
//       movements, then for one month and one day prints the Fluxo rows
//       written and the time of the report's run (rebuild, sums and
//       write-back, no preview), and the time of one INSERT ... SELECT of
//       the eight sources' main rows into a temporary copy of Fluxo.
//       Needs the schema template (ctest -R db_template, or the test run).
#include "cashbook/engine/relatorio_fluxo.h"
#include "tests/support/bench_support.h"

#include <QCoreApplication>
#include <cstdio>

using namespace qrv;

namespace {

// The statements in passos() write the same code out as '0777'. The two must agree, because the
// session and the yardstick both search by this constant and would find no rows under another
// code.
const QString cod = QStringLiteral("0777");

// Rows made on the server from number sequences, so building takes seconds.
QStringList passos()
{
    // Ids that other rows point to are set outright, so later statements can reach them by
    // arithmetic. In the dues, m.seq counts months from January 2015: 113 gives the year 2015 + 9
    // = 2024 and the month 1 + 5 = 6. The day offset runs from 0 to 27, so no due slips into the
    // next month, and m.seq * 10000 + s.seq never repeats. The parts of a Divide row, 10 + 20 + 5,
    // add up to the 35 of a receipt. vCaixa gets a row for each day up to 31 December 2024.
    return {
        "INSERT INTO Contas (id, conta, codStr) SELECT seq, CONCAT('C', seq), '0777' FROM seq_1_to_5",
        "INSERT INTO RubricaS (id, codstr, pai, rubrica, descricao) SELECT 1000 + seq, '0777', 1 + seq % 4, seq,"
        " CONCAT('Despesa ', seq) FROM seq_1_to_40",
        "INSERT INTO RubricaE (id, codstr, pai, rubrica, descricao) SELECT 1000 + seq, '0777', 1 + seq % 4, seq,"
        " CONCAT('Receita ', seq) FROM seq_1_to_40",
        "INSERT INTO Pessoas (id, codStr, nome) SELECT seq, '0777', CONCAT('Pessoa ', seq) FROM seq_1_to_200",
        "INSERT INTO Empresas (id, codStr, nome) SELECT seq, '0777', CONCAT('Empresa ', seq) FROM seq_1_to_100",
        "INSERT INTO DADOS (id, cod, nome) SELECT seq, '0777', CONCAT('Socio ', seq) FROM seq_1_to_10000",
        // Dues: every member, every month, paid on the member's day of the month.
        "INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, tipoPag, agrupador, str, Total)"
        " SELECT s.seq, 2015 + m.seq DIV 12, 1 + m.seq MOD 12, 20.00,"
        " MAKEDATE(2015 + m.seq DIV 12, 1) + INTERVAL (m.seq MOD 12) MONTH + INTERVAL (s.seq MOD 28) DAY,"
        " IF(s.seq MOD 5 = 0, 4, 0), m.seq * 10000 + s.seq, '0777', 20.00"
        " FROM seq_1_to_10000 s CROSS JOIN seq_0_to_119 m",
        // Receipts: 30 a day, of every kind and payment.
        "INSERT INTO Cheques (id, codStr, idConta, numero) SELECT seq, '0777', 1 + seq MOD 5, seq FROM seq_1_to_120000",
        "INSERT INTO Divide (id, dinheiro, idCheque, valorCheque, valorConta, idConta)"
        " SELECT seq, 10, seq, 20, 5, 1 + seq MOD 5 FROM seq_1_to_120000",
        "INSERT INTO Recibos (id, codStr, nRecibo, tipo, nome, idNome, pagamento, idPagamento, data, valor)"
        " SELECT seq, '0777', seq, ELT(1 + seq MOD 6, 'S', 'S', 'E', 'Z', 'F', 'C'), 'P', 1 + seq MOD 200,"
        " ELT(1 + seq MOD 7, 'D', 'D', 'C', 'T', 'P', 'V', 'D'), seq DIV 3,"
        " DATE('2015-01-01') + INTERVAL (seq DIV 30) DAY, 35 FROM seq_1_to_109500",
        "INSERT INTO Produtos (idRec, quantidade, valor, idRubrica) SELECT r.seq, 1 + i.seq, 10 + i.seq,"
        " 1001 + (r.seq + i.seq) MOD 40 FROM seq_1_to_109500 r CROSS JOIN seq_0_to_1 i",
        // Bills: 10 a day.
        "INSERT INTO Notas (id, codStr, status, idEmpresa, pagamento, idPagamento, data, valor, nDoc)"
        " SELECT seq, '0777', 0, 1 + seq MOD 100, ELT(1 + seq MOD 4, 'D', 'C', 'T', 'V'), seq,"
        " DATE('2015-01-01') + INTERVAL (seq DIV 10) DAY, 50, CONCAT('NF-', seq) FROM seq_1_to_36500",
        "INSERT INTO ProdutosN (idNota, quantidade, valor, idRubrica) SELECT seq, 2, 25, 1001 + seq MOD 40"
        " FROM seq_1_to_36500",
        // Salaries: 20 people, every month.
        "INSERT INTO Salarios (codStr, nome, salario, tipoSal, mes, ano, data, pagamento, idPagamento, rubrica)"
        " SELECT '0777', p.seq, 1500, 0, 1 + m.seq MOD 12, 2015 + m.seq DIV 12,"
        " MAKEDATE(2015 + m.seq DIV 12, 1) + INTERVAL (m.seq MOD 12) MONTH + INTERVAL 4 DAY,"
        " ELT(1 + p.seq MOD 3, 'D', 'C', 'T'), 1 + p.seq MOD 5, 1001 + p.seq MOD 40"
        " FROM seq_1_to_20 p CROSS JOIN seq_0_to_119 m",
        // Movements: 5 a day.
        "INSERT INTO Movimentacao (codstr, tipo, contaO, contaD, data, valor, cheque)"
        " SELECT '0777', ELT(1 + seq MOD 4, 0, 1, 2, 5), 1 + seq MOD 5, 1 + (seq + 1) MOD 5,"
        " DATE('2015-01-01') + INTERVAL (seq DIV 5) DAY, 100, seq FROM seq_1_to_18250",
        "INSERT INTO vCaixa (codstr, data, caixa) SELECT '0777', DATE('2015-01-01') + INTERVAL seq DAY, 1000"
        " FROM seq_0_to_3652",
    };
}

// The yardstick: the eight sources' main rows, set-based, into a temporary
// copy of Fluxo. Returns the rows it wrote.
long long comparacao(db::Connection &c, const QDate &de, const QDate &ate)
{
    // A temporary table lasts as long as its connection, so the second case would meet the first
    // one's rows without the DROP. LIKE copies the indexes of Fluxo too, so the insert also pays
    // for keeping them.
    c.execScript(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS tmpFluxo; CREATE TEMPORARY TABLE tmpFluxo LIKE Fluxo"));
    // Grouping by receipt and ru.pai gives one row for each parent a receipt's items fall under.
    // Receipt 1 has items under 1002 (parent 3, 1 x 10) and 1003 (parent 4, 2 x 11), so it gives
    // two rows, of 10 and 22. The left joins keep a receipt without items, with the value 0. The
    // day after the period is an open end, so a time of day on the last date still counts.
    const QString recibos = QStringLiteral(
        "SELECT r.codStr, IF(r.pagamento = 'D', 'Caixa', 'Extra Caixa'), IF(r.tipo IN ('S', 'Z'), 1, 0), DATE(r.data),"
        " r.id, LEFT(MIN(ru.descricao), 40), LEFT(CONCAT('Recibo: ', r.nRecibo), 20), LEFT(MIN(pe.nome), 60),"
        " COALESCE(SUM(p.valor * p.quantidade), 0)"
        " FROM Recibos r LEFT JOIN Produtos p ON p.idRec = r.id LEFT JOIN RubricaS ru ON ru.id = p.idRubrica"
        " LEFT JOIN Pessoas pe ON pe.id = r.idNome"
        " WHERE r.codStr = :c AND r.status = 0 AND r.pagamento <> 'A' AND r.data >= :de AND r.data < :ate1"
        " GROUP BY r.id, ru.pai");
    // A movement is one row by itself, so nothing is grouped. The empty text and 'Movimento' fill
    // the document and name places, since the parts of a UNION are matched by position and need
    // the same number of columns.
    const QString movimentos = QStringLiteral(
        "SELECT m.codstr, IF(m.tipo = 5, 'Extra Caixa', 'Caixa'), IF(m.tipo IN (2, 5), 1, 0), m.data, m.id,"
        " CONCAT('Conta ', co.conta), '', 'Movimento', m.valor FROM Movimentacao m"
        " LEFT JOIN Contas co ON co.id = m.contaO WHERE m.codstr = :c AND m.data >= :de AND m.data <= :ate");
    // The union is matched through the member's row in DADOS, not through a column of FINANCEIRO.
    // Dues sharing an agrupador and a date would become one row with their sum; here each due has
    // its own agrupador, so each stays a row.
    const QString mensalidades = QStringLiteral(
        "SELECT d.cod, IF(MIN(f.tipoPag) = 0, 'Caixa', 'Extra Caixa'), 0, f.data, f.agrupador, 'PAG. MENSALIDADE',"
        " LEFT(CONCAT('Recibo: ', f.agrupador), 20), MIN(d.nome), ROUND(SUM(f.valor), 2)"
        " FROM FINANCEIRO f JOIN DADOS d ON d.id = f.idSocio"
        " WHERE d.cod = :c AND f.deletado = 0 AND f.tipoPag < 8 AND f.data >= :de AND f.data <= :ate"
        " GROUP BY f.agrupador, f.data");
    // Bills are grouped as receipts are, but are always an outgoing row (ES 1). Each one built
    // here has a single item, 2 x 25 = 50, which equals the bill's own value.
    const QString notas = QStringLiteral(
        "SELECT n.codStr, IF(n.pagamento = 'D', 'Caixa', 'Extra Caixa'), 1, DATE(n.data), n.id, MIN(ru.descricao),"
        " LEFT(CONCAT('Nota: ', n.nDoc), 20), MIN(e.nome), COALESCE(SUM(p.valor * p.quantidade), 0)"
        " FROM Notas n LEFT JOIN ProdutosN p ON p.idNota = n.id LEFT JOIN RubricaS ru ON ru.id = p.idRubrica"
        " LEFT JOIN Empresas e ON e.id = n.idEmpresa"
        " WHERE n.codStr = :c AND n.status = 0 AND n.pagamento <> 'A' AND n.data >= :de AND n.data < :ate1"
        " GROUP BY n.id, ru.pai");
    // A salary names its rubrica directly, so no items are summed. All are dated the 5th of their
    // month, so the one-day case on the 14th meets none.
    const QString salarios = QStringLiteral(
        "SELECT s.codStr, IF(s.pagamento = 'D', 'Caixa', 'Extra Caixa'), 1, s.data, s.id, ru.descricao,"
        " CONCAT(s.mes, '/', s.ano), pe.nome, s.salario FROM Salarios s"
        " LEFT JOIN Pessoas pe ON pe.id = s.nome LEFT JOIN RubricaS ru ON ru.id = s.rubrica"
        " WHERE s.codStr = :c AND s.data >= :de AND s.data <= :ate");
    // UNION ALL keeps rows that happen to be equal and spares the server a search for duplicates.
    // The joined text uses each marker several times, but its value is given once. For June, ate1
    // is 1 July.
    return qint64(c.exec(QStringLiteral("INSERT INTO tmpFluxo (codStr, Caixa, ES, Data, ID, Rubrica, ChequeDoc, Nome, Valor) ")
                             + recibos + QStringLiteral(" UNION ALL ") + movimentos + QStringLiteral(" UNION ALL ")
                             + mensalidades + QStringLiteral(" UNION ALL ") + notas + QStringLiteral(" UNION ALL ")
                             + salarios,
                         {{QStringLiteral("c"), cod}, {QStringLiteral("de"), de}, {QStringLiteral("ate"), ate},
                          {QStringLiteral("ate1"), ate.addDays(1)}})
                      .affectedRows);
}

} // namespace

// Builds the union once, then times the report and the yardstick one after the other for each
// case, on the same connection. Each is run a single time, so the day case starts after the month
// case has already read the tables.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::ServidorDeBench banco;
    // The steps run in list order on the server's admin connection; the measured runs below use a
    // separate one.
    const double construcao = test::constroi(banco.admin(), passos());
    std::printf("union %s built in %.1f s\n", qPrintable(cod), construcao);

    const auto estacao = banco.estacao();
    // Only a reference to what estacao points to, so estacao has to stay in scope until the loop
    // ends.
    db::Connection &app1 = *estacao;
    app::Sessao sessao;
    sessao.codStr = cod;
    // Pairs the report's request with the dates the yardstick filters by. Both must describe the
    // same period, or the two times compare different work.
    struct Caso {
        const char *nome;
        cashbook::PedidoFluxo pedido;
        QDate de, ate;
    };
    cashbook::PedidoFluxo mes;
    mes.mensal = true;
    mes.mes = 6;
    mes.ano = 2024;
    cashbook::PedidoFluxo dia;
    dia.dia = QDate(2024, 6, 14);
    // June 2024 holds 900 receipts, 10,000 dues, 300 bills, 150 movements and 20 salaries. The
    // 14th holds 30 receipts, 357 dues (the members whose number leaves 13 when divided by 28), 10
    // bills and 5 movements.
    const Caso casos[] = {{"month 06/2024", mes, QDate(2024, 6, 1), QDate(2024, 6, 30)},
                          {"day 14/06/2024", dia, dia.dia, dia.dia}};
    for (const Caso &k : casos) {
        std::size_t linhas = 0;
        const double t = test::segundos([&] {
            const auto r = cashbook::rodaFluxo(app1, sessao, k.pedido);
            // A refused run is shown as 0 rows, and its time is still printed.
            linhas = r ? r->linhas.size() : 0;
        });
        long long base = 0;
        // The time includes dropping and creating the temporary table, not just the insert.
        const double tb = test::segundos([&] { base = comparacao(app1, k.de, k.ate); });
        std::printf("%-15s report run: %6zu Fluxo rows in %7.3f s | set-based main rows: %6lld in %7.3f s\n", k.nome,
                    linhas, t, base, tb);
    }
    return 0;
}

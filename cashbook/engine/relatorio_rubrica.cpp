/*
 * Builds the SQL for one rubric's statement and turns the rows into LinhaRubrica values.
 * extratoRubrica refuses an incomplete request before it touches the database, then picks one
 * source: dues, agreement payments, receipt items, or receipt items joined to bill items. For
 * income, the union's Config row decides between the first three. The queries return the same
 * seven columns in the same order, because one loop reads them by position and the ORDER BY
 * clauses name columns by number.
 */
#include "cashbook/engine/relatorio_rubrica.h"

#include "core/dates.h"

namespace qrv::cashbook {

namespace {

// The chosen rubric, its children and their children (three levels).
QString conjunto(const QString &chart)
{
    // A table name cannot be a bound parameter, so the chart is pasted in, while the rubric stays
    // bound as :rub. The result is a parenthesised subquery, ready to follow an IN.
    return QStringLiteral("(SELECT id FROM %1 WHERE id = :rub OR pai = :rub"
                          " OR pai IN (SELECT id FROM %1 WHERE pai = :rub))")
        .arg(chart);
}

// The letter in r.nome tells which table idNome points to, and each join repeats that test so an
// equal id in another table is not picked up. The left joins keep an item whose person or rubric
// row is gone.
QString itensDeRecibos(const QString &tipo, const QString &chart)
{
    return QStringLiteral(
               "SELECT CAST(r.nRecibo AS CHAR), r.data,"
               " CASE r.nome WHEN 'P' THEN pe.nome WHEN 'S' THEN so.nome WHEN 'E' THEN em.nome END,"
               " ru.descricao, p.quantidade, p.valor * p.quantidade, r.nRecibo AS ordem"
               " FROM Recibos r JOIN Produtos p ON p.idRec = r.id"
               " LEFT JOIN %1 ru ON ru.id = p.idRubrica"
               " LEFT JOIN Pessoas pe ON r.nome = 'P' AND pe.id = r.idNome"
               " LEFT JOIN DADOS so ON r.nome = 'S' AND so.id = r.idNome"
               " LEFT JOIN Empresas em ON r.nome = 'E' AND em.id = r.idNome"
               " WHERE r.codStr = :c AND r.tipo = '%2' AND r.status = 0"
               " AND r.data >= :de AND r.data < :ate1 AND p.idRubrica IN %3")
        .arg(chart, tipo, conjunto(chart));
}

// Items of registered bills only: a bill still being entered has no payment.
const QString itensDeNotas = QStringLiteral(
    "SELECT n.nDoc, n.data, em.nome, ru.descricao, pn.quantidade, pn.valor * pn.quantidade, 0"
    " FROM Notas n JOIN ProdutosN pn ON pn.idNota = n.id"
    " LEFT JOIN RubricaS ru ON ru.id = pn.idRubrica"
    " LEFT JOIN Empresas em ON em.id = n.idEmpresa"
    " WHERE n.codStr = :c AND n.status = 0 AND n.pagamento IS NOT NULL"
    " AND n.data >= :de AND n.data < :ate1 AND pn.idRubrica IN ");

// A dues receipt may span several rows that share agrupador and repeat the receipt's Total, so MAX
// takes it once: two rows of 20 with Total 40 give one line of 40.
const QString mensalidades = QStringLiteral(
    "SELECT CAST(f.agrupador AS CHAR), MIN(f.data), MIN(d.nome), 'PAG. SOCIAL', 1, MAX(f.Total), f.agrupador"
    " FROM FINANCEIRO f JOIN DADOS d ON d.id = f.idSocio"
    " WHERE d.cod = :c AND f.deletado = 0 AND f.retificador <> 1 AND f.data >= :de AND f.data < :ate1"
    " GROUP BY f.agrupador ORDER BY 2, 7");

// Payments of agreements whose receipt stands.
const QString convenios = QStringLiteral(
    "SELECT CAST(r.nRecibo AS CHAR), pp.data, d.nome, 'PAG. CONVENIOS', 1, pp.valor, r.nRecibo"
    " FROM PagPedidos pp JOIN Recibos r ON r.id = pp.idRecibo AND r.codStr = :c AND r.status = 0"
    " LEFT JOIN DADOS d ON d.id = r.idNome"
    " WHERE pp.data >= :de AND pp.data < :ate1 ORDER BY pp.data, pp.id");

} // namespace

Resultado<std::vector<LinhaRubrica>> extratoRubrica(db::Connection &c, const app::Sessao &sessao, TipoExtrato tipo,
                                                    const QDate &de, const QDate &ate, qint64 idRubrica)
{
    if (tipo == TipoExtrato::Nenhum)
        return recusa(QStringLiteral("Selecione um Tipo!"));
    if (isNullDate(de) || isNullDate(ate))
        return recusa(QStringLiteral("Informe um intervalo de datas!"));
    if (idRubrica <= 0)
        return recusa(QStringLiteral("Selecione uma Rubrica!"));
    // The end is exclusive and one day later, so a range of 10 May to 10 May still takes in a
    // receipt stamped 10 May at 15:00.
    const db::Params p{{QStringLiteral("c"), sessao.codStr}, {QStringLiteral("de"), de},
                       {QStringLiteral("ate1"), ate.addDays(1)}, {QStringLiteral("rub"), idRubrica}};
    QString sql;
    if (tipo == TipoExtrato::Entrada) {
        const db::ResultSet cfg = c.select(
            QStringLiteral("SELECT rubricaMensa, codContabil FROM Config WHERE codstr = :c"), p);
        // A missing Config row or a NULL setting matches nothing, and the request falls through to
        // the receipt items.
        const auto igual = [&](int col) {
            return !cfg.rows.empty() && cfg.rows[0][col].isValid() && cfg.rows[0][col].toLongLong() == idRubrica;
        };
        if (igual(0))
            sql = mensalidades;
        else if (igual(1))
            sql = convenios;
        else
            sql = itensDeRecibos(QStringLiteral("E"), QStringLiteral("RubricaE")) + QStringLiteral(" ORDER BY 2, 7");
    } else {
        // Bills carry 0 in column 7, so at the same date they come before numbered receipts; the
        // document text settles what is still tied.
        sql = itensDeRecibos(QStringLiteral("S"), QStringLiteral("RubricaS")) + QStringLiteral(" UNION ALL ")
            + itensDeNotas + conjunto(QStringLiteral("RubricaS")) + QStringLiteral(" ORDER BY 2, 7, 1");
    }
    const db::ResultSet rs = c.select(sql, p);
    std::vector<LinhaRubrica> out;
    out.reserve(rs.rows.size());
    for (const auto &r : rs.rows) {
        // A value that converts to a date but not to a date and time is taken as the start of that
        // day.
        QDateTime data = r[1].toDateTime();
        if (!data.isValid() && r[1].toDate().isValid())
            data = r[1].toDate().startOfDay();
        out.push_back({r[0].toString(), data, r[2].toString(), r[3].toString(), r[4].toLongLong(),
                       dinheiro(r[5])});
    }
    return out;
}

} // namespace qrv::cashbook

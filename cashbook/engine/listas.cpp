/*
 * Composes the SQL text for the receipt lists, the charts of accounts, the registers and the name
 * lookups. The statements carry named placeholders, so whoever runs them binds the union's code
 * and any filter. The receipt lists share one join fragment that resolves the other party's name.
 * One function does run a query: it wraps a finished list statement to find a row's position, and
 * so depends on that list's sort order.
 */
#include "cashbook/engine/listas.h"

#include "cashbook/engine/cadastros.h"
#include "cashbook/engine/plano_contas.h"

#include <algorithm>

namespace qrv::cashbook {

namespace {

// The other party's name, chosen by the party letter.
const char *const nomeDaParte =
    "CAST(CASE r.nome WHEN 'P' THEN p.nome WHEN 'S' THEN d.nome WHEN 'E' THEN e.nome END AS CHAR(50)) AS extenso "
    "FROM Recibos r LEFT JOIN Pessoas p ON r.nome = 'P' AND p.id = r.idNome "
    "LEFT JOIN DADOS d ON r.nome = 'S' AND d.id = r.idNome "
    "LEFT JOIN Empresas e ON r.nome = 'E' AND e.id = r.idNome ";

} // namespace

QString sqlRecibos(Lado lado)
{
    // Accumulated receipts are left to sqlRecibosA. The id breaks ties between equal numbers,
    // which keeps the order stable from one page of rows to the next.
    const QString tipos = tiposDoLado(lado);
    return QStringLiteral("SELECT r.*, ") + QLatin1String(nomeDaParte) +
           QStringLiteral("WHERE r.codStr = :codStr AND r.status = 0 AND r.tipo IN (%1) AND r.pagamento <> 'A' "
                          "ORDER BY r.nRecibo DESC, r.id DESC")
               .arg(tipos);
}

QString sqlRecibosA()
{
    return QStringLiteral("SELECT r.*, ") + QLatin1String(nomeDaParte) +
           QStringLiteral("WHERE r.codStr = :codStr AND r.status = 0 AND r.pagamento = 'A' ORDER BY r.nRecibo DESC, r.id DESC");
}

QString sqlHistoricoDelete()
{
    // A history row finds its receipt by number and union code, not by id, so the status and kind
    // conditions narrow the match. Both side parameters must agree: 1 goes with "S", 2 with "E".
    return QStringLiteral("SELECT h.id, h.tipo, h.data, h.motivo, r.nRecibo, r.valor, ") + QLatin1String(nomeDaParte) +
           QStringLiteral("JOIN HistoricoDelete h ON h.recibo = r.nRecibo AND h.CodStr = r.codStr "
                          "WHERE r.codStr = :codStr AND h.tipo = :tipo AND r.tipo = :tipo2 AND r.status = 1 "
                          "ORDER BY h.data DESC, h.id DESC");
}

std::optional<int> posicaoDoRecibo(db::Connection &c, const QString &sqlLista, const db::Params &params,
                                   const QString &inicio)
{
    // A number is digits only.
    if (inicio.isEmpty() || std::any_of(inicio.begin(), inicio.end(), [](QChar ch) { return !ch.isDigit(); }))
        return std::nullopt;
    // Works on a copy, so the extra parameter does not reach the caller's set.
    db::Params p = params;
    // The digit check above means the only wildcard is this one: "12" matches 12, 120 and 1234.
    p.set(QStringLiteral("qrvInicioNumero"), inicio + QLatin1Char('%'));
    // The inner query numbers every row before the outer one filters, so the result is a place in
    // the whole list. With numbers 130, 125, 12 and 7, "12" matches positions 1 and 2 and the
    // answer is 1. The window's order must stay equal to that of sqlRecibos.
    const QVariant n = c.scalar(
        QStringLiteral("SELECT w.posicao FROM (SELECT q.nRecibo, ROW_NUMBER() OVER (ORDER BY q.nRecibo DESC, q.id DESC) - 1 AS posicao "
                       "FROM (%1) q) w WHERE CAST(w.nRecibo AS CHAR) LIKE :qrvInicioNumero ORDER BY w.posicao LIMIT 1")
            .arg(sqlLista),
        p);
    if (!n.isValid() || n.isNull())
        return std::nullopt;
    return n.toInt();
}

QString sqlAdicional()
{
    return QStringLiteral("SELECT * FROM Adicional WHERE codstr = :codStr");
}

// The charts of accounts.

QString tabelaPlano(Lado lado)
{
    return lado == Lado::Entrada ? QStringLiteral("RubricaE") : QStringLiteral("RubricaS");
}

QString sqlPlano(Lado lado)
{
    // The label joins the code's groups of 4, 4 and 3 characters without their leading zeros:
    // "00010002003" with "Luz" gives "123 Luz". COALESCE is needed because CONCAT with a NULL
    // description would be NULL.
    return QString::fromLatin1(
               "SELECT codstr, id, pai, contabil, status, rubrica, descricao, "
               "CAST(CONCAT(TRIM(LEADING '0' FROM SUBSTRING(rubrica, 1, 4)), "
               "TRIM(LEADING '0' FROM SUBSTRING(rubrica, 5, 4)), "
               "TRIM(LEADING '0' FROM SUBSTRING(rubrica, 9, 3)), ' ', COALESCE(descricao, '')) AS CHAR(42)) AS conta "
               "FROM %1 WHERE status = 0 AND (codstr = '9999' OR codstr = :codStr) ORDER BY rubrica, id")
        .arg(tabelaPlano(lado));
}

// The registers and the name lookups.

QString sqlCadastro(Cadastro cadastro)
{
    switch (cadastro) {
    case Cadastro::Pessoas:
        return QStringLiteral("SELECT * FROM Pessoas WHERE codStr = :codStr AND status = 0 ORDER BY nome");
    case Cadastro::Empresas:
        return QStringLiteral("SELECT * FROM Empresas WHERE codStr = :codStr AND status = 0 ORDER BY nome");
    case Cadastro::Contas:
        return QStringLiteral("SELECT * FROM Contas WHERE codStr = :codStr AND status = 0 ORDER BY conta");
    }
    return {};
}

QString sqlPessoasSTR()
{
    return QStringLiteral("SELECT id, nome, status FROM Pessoas WHERE codStr = :codStr AND status = 0 AND sindicato = 1 "
                          "ORDER BY nome");
}

QString sqlPessoasConsulta()
{
    // The aliases give the same column names as the company and member lookups. A NULL short name
    // counts as empty, so the pattern "%" still finds the row.
    return QStringLiteral("SELECT id, nome, cpf AS doc, abrev AS apelido, status FROM Pessoas "
                          "WHERE codStr = :codStr AND status = 0 AND COALESCE(abrev, '') LIKE :apelido ORDER BY nome");
}

QString sqlEmpresasConsulta()
{
    return QStringLiteral("SELECT id, nome, cnpj AS doc, abrev AS apelido, status FROM Empresas "
                          "WHERE codStr = :codStr AND status = 0 AND COALESCE(abrev, '') LIKE :apelido ORDER BY nome");
}

QString sqlSociosConsulta()
{
    // Members are filtered by other columns than the registers: `cod` for the union and the letter
    // 'A' for status.
    return QStringLiteral("SELECT id, nome, cpf AS doc, apelido, status FROM DADOS "
                          "WHERE cod = :codStr AND status = 'A' AND nome LIKE :nome AND COALESCE(apelido, '') LIKE :apelido "
                          "ORDER BY nome, id");
}

} // namespace qrv::cashbook

/*
 * Counts card requests, reads the detailed list and writes it to a sheet, and words the
 * provisional card's validity. relacaoCartoes runs the statement of comandoRelacao and gives
 * fields and rows of equal width, which exportaRelacao relies on.
 */
#include "cards/engine/contadores.h"

#include "spreadsheet/sheet_writer.h"

#include <QDateTime>

namespace qrv::cards {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

Contadores contaCartoes(db::Connection &c, const QString &codStr)
{
    // q marks members 0 and employees 1, and each comparison adds 1 or 0. A request is thus
    // counted at index 4 * q + status - 1: an employee's dispatched card, status 3, goes to index
    // 6. A status above 4 is counted nowhere.
    const db::ResultSet r = c.select(
        QStringLiteral(
            "SELECT "
            "SUM(q = 0 AND status = 1), SUM(q = 0 AND status = 2), SUM(q = 0 AND status = 3), SUM(q = 0 AND status = 4), "
            "SUM(q = 1 AND status = 1), SUM(q = 1 AND status = 2), SUM(q = 1 AND status = 3), SUM(q = 1 AND status = 4) "
            "FROM (SELECT 0 AS q, k.status FROM Cartoes k JOIN DADOS d ON d.id = k.idSocio "
            "WHERE k.codStr = :codstr AND k.status > 0 AND d.status = 'A' "
            "UNION ALL SELECT 1, p.status FROM Portal.Cartoes p JOIN Portal.Funcionarios f ON f.id = p.idFunc "
            "WHERE p.codStr = :codstr AND p.status > 0 AND f.Status = 0) t"),
        {{QStringLiteral("codstr"), codStr}});
    Contadores n{};
    if (!r.rows.empty())
        for (std::size_t i = 0; i < n.size(); ++i)
            n[i] = r.rows[0][i].toLongLong(); // NULL (no rows) reads as 0
    return n;
}

QString mensagemPedirCartao(const QString &host)
{
    return u("Para evitar inconsistências, o pedido do cartão somente poderá ser realizado pelo novo sistema. Acesse ")
           + host;
}

QString comandoRelacao(OrdemRelacao o)
{
    // Indexed by OrdemRelacao, so the entries must follow the enum's order. The id at the end
    // settles the order of equal names.
    static const char *ordens[] = {"nome, id", "Situacao, nome, id", "Tipo, nome, id"};
    // The accented labels are parameters, so a caller must bind :s2, :s4 and :t1 as well as
    // :codstr. The situations start with their number, so sorting by that text follows the status;
    // the types sort by label, not by code.
    return QStringLiteral(
               "SELECT CASE k.status WHEN 1 THEN '1. Solicitado' WHEN 2 THEN :s2 WHEN 3 THEN '3. Despachado' "
               "WHEN 4 THEN :s4 ELSE '' END AS Situacao, "
               "CASE k.tipo WHEN 1 THEN :t1 WHEN 2 THEN 'Jovem' WHEN 3 THEN 'Aposentado' WHEN 4 THEN 'Mulher' "
               "WHEN 5 THEN 'Assalariado' WHEN 6 THEN '+ Viagem' ELSE '' END AS Tipo, "
               "k.data AS data, d.nome AS nome, d.matricula AS matricula, d.cpf AS cpf, d.id AS id "
               "FROM Cartoes k JOIN DADOS d ON d.id = k.idSocio "
               "WHERE k.codStr = :codstr AND k.status > 0 AND d.status = 'A' ORDER BY ")
           + QString::fromLatin1(ordens[static_cast<int>(o)]);
}

RelacaoCartoes relacaoCartoes(db::Connection &c, const QString &codStr, OrdemRelacao o)
{
    db::ResultSet r = c.select(comandoRelacao(o), {{QStringLiteral("codstr"), codStr},
                                                   {QStringLiteral("s2"), u("2. Na gráfica")},
                                                   {QStringLiteral("s4"), u("4. Em mãos")},
                                                   {QStringLiteral("t1"), u("Padrão")}});
    RelacaoCartoes rel;
    // The member's id orders ties; it is not one of the list's fields.
    for (std::size_t i = 0; i + 1 < r.columns.size(); ++i)
        rel.campos.push_back(r.columns[i].name);
    for (auto &linha : r.rows) {
        // Removes the id, which must therefore stay the last column of the statement; otherwise a
        // listed field would be lost and the id shown.
        linha.pop_back();
        rel.linhas.push_back(std::move(linha));
    }
    return rel;
}

void exportaRelacao(spreadsheet::SheetWriter &sheet, const RelacaoCartoes &r)
{
    // Header and rows both take their width from campos. Sheet cells count from 1, so field c goes
    // to column c + 1 and row l, below the header, to row l + 2.
    const int n = static_cast<int>(r.campos.size());
    for (int c = 0; c < n; ++c) {
        sheet.SetCellText(1, c + 1, r.campos[static_cast<std::size_t>(c)]);
        sheet.Bold(1, c + 1);
    }
    for (std::size_t l = 0; l < r.linhas.size(); ++l)
        for (int c = 0; c < n; ++c) {
            const QVariant &v = r.linhas[l][static_cast<std::size_t>(c)];
            const QString t = v.metaType().id() == QMetaType::QDateTime
                                  ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                  : v.toString();
            sheet.SetCellText(static_cast<int>(l) + 2, c + 1, t);
        }
    // Fitted last, once the texts that decide the widths are in place.
    for (int c = 0; c < n; ++c)
        sheet.AutoFit(c + 1);
}

QString validadeProvisorio(const QDate &hoje)
{
    static const char *meses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // From 31/12/2024 two months lead to 28/02/2025, so the text is "fevereiro 2025". hoje must be
    // a valid date: an invalid one has month 0, which has no entry in meses.
    const QDate fim = hoje.addMonths(2); // the day clamped to a shorter month
    return u(meses[fim.month() - 1]) + QLatin1Char(' ') + QString::number(fim.year());
}

} // namespace qrv::cards

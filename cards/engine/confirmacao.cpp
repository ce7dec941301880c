/*
 * Reads in one statement what the card confirmation shows.
 */
#include "cards/engine/confirmacao.h"

#include <QDate>

namespace qrv::cards {

DadosConfirmacao leConfirmacao(db::Connection &c, const QString &codStr, const QString &codReg, std::uint64_t idFunc)
{
    // The one-row table on the left of the join yields a row even when the employee is not found
    // in this union: the date, union and region still come, and name, CPF and RG read as empty.
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT f.Nome, f.CPF, f.RG, CURDATE(), (SELECT nome FROM Config WHERE codstr = :codstr), "
                       "(SELECT nome FROM COMUM.Regionais WHERE codReg = :codReg) "
                       "FROM (SELECT 1) um LEFT JOIN Portal.Funcionarios f ON f.id = :id AND f.CodStr = :codstr"),
        {{QStringLiteral("codstr"), codStr}, {QStringLiteral("codReg"), codReg}, {QStringLiteral("id"), idFunc}});
    DadosConfirmacao d;
    if (r.rows.empty())
        return d;
    const auto &l = r.rows[0];
    d.nome = l[0].toString();
    d.cpf = l[1].toString();
    d.rg = l[2].toString();
    // leCartaoProvisorio parses this text back with the same pattern.
    d.data = l[3].toDate().toString(QStringLiteral("dd-MM-yyyy"));
    d.sindicato = l[4].toString();
    d.regional = l[5].toString();
    return d;
}

} // namespace qrv::cards

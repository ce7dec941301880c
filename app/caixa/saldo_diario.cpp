#include "app/caixa/saldo_diario.h"

#include "db/transaction.h"

namespace qrv::app {

void levaSaldoAte(db::Connection &c, const QString &codStr, const QDate &hoje)
{
    // A plain read and inserts that skip existing days: two workstations
    // starting together never wait on each other's range locks. A posting
    // carries the rows forward itself before it changes them, so a day
    // copied here from a balance that a posting is changing is never the
    // row that stays.
    db::Transaction tx(c);
    const db::ResultSet ultimo = c.select(
        QStringLiteral("SELECT data, caixa FROM vCaixa WHERE codstr = :codstr ORDER BY data DESC LIMIT 1"),
        {{QStringLiteral("codstr"), codStr}});
    const QString insere = QStringLiteral(
        "INSERT IGNORE INTO vCaixa (codstr, data, caixa) VALUES (:codstr, :data, :caixa)");
    if (ultimo.rows.empty()) {
        c.exec(insere, {{QStringLiteral("codstr"), codStr}, {QStringLiteral("data"), hoje},
                        {QStringLiteral("caixa"), Money()}});
    } else {
        const QDate desde = ultimo.rows[0][0].toDate();
        const Money saldo = Money::fromDecimalText(ultimo.rows[0][1].toString()).value_or(Money());
        for (QDate dia = desde.addDays(1); dia <= hoje; dia = dia.addDays(1))
            c.exec(insere, {{QStringLiteral("codstr"), codStr}, {QStringLiteral("data"), dia},
                            {QStringLiteral("caixa"), saldo}});
    }
    tx.commit();
}

std::uint64_t lancaNoSaldo(db::Connection &c, const QString &codStr, const QString &tipo, Money valor,
                           const QDate &data)
{
    const Money variacao = tipo == QLatin1String("D") ? -valor : valor;
    return c.exec(QStringLiteral("UPDATE vCaixa SET caixa = caixa + :valor WHERE codstr = :codstr AND data >= :data"),
                  {{QStringLiteral("valor"), variacao}, {QStringLiteral("codstr"), codStr},
                   {QStringLiteral("data"), data}})
        .affectedRows;
}

} // namespace qrv::app

#include "app/caixa/saldo_diario.h"

#include "db/acao.h"
#include "db/transaction.h"

namespace qrv::app {

namespace {

db::Params doSindicato(const QString &codStr) { return {{QStringLiteral("codstr"), codStr}}; }

// A union's very first row has no row to queue on, so workstations
// creating it together may deadlock; each round leaves at least one winner,
// so this many runs serve eight workstations.
constexpr int repeticoesDoPrimeiro = 9;

void levaUmaVez(db::Connection &c, const QString &codStr)
{
    db::Transaction tx(c);
    // The write lock on the union's first row queues every other
    // carry-forward and posting of the union here until this transaction
    // ends. The first row, not the latest: a lock on the latest row would
    // also hold the gap after it, where today's row goes, and two
    // workstations holding that gap would deadlock on their inserts.
    const db::ResultSet primeiro = travaPrimeiroSaldo(c, codStr);
    if (primeiro.rows.empty()) {
        c.exec(QStringLiteral("INSERT IGNORE INTO vCaixa (codstr, data, caixa) VALUES (:codstr, CURDATE(), 0)"),
               doSindicato(codStr));
    } else {
        // One statement for every missing day. Being an INSERT ... SELECT it
        // reads the latest committed balance, never an older snapshot.
        // The days come from the server's number sequence (a century of
        // days at most), not from a recursive query, whose depth is limited.
        c.exec(QStringLiteral(
                   "INSERT IGNORE INTO vCaixa (codstr, data, caixa) "
                   "SELECT :codstr, ultimo.data + INTERVAL dias.seq DAY, ultimo.caixa "
                   "FROM (SELECT data, caixa FROM vCaixa FORCE INDEX (uq_vcaixa_day) WHERE codstr = :codstr "
                   "ORDER BY data DESC LIMIT 1) AS ultimo "
                   "JOIN seq_1_to_36525 AS dias ON dias.seq <= DATEDIFF(CURDATE(), ultimo.data)"),
               doSindicato(codStr));
    }
    tx.commit();
}

} // namespace

QDate hojeNoServidor(db::Connection &c)
{
    return c.scalar(QStringLiteral("SELECT CURDATE()")).toDate();
}

const QString indiceDoSindicato = QStringLiteral("vCaixa FORCE INDEX (uq_vcaixa_day)");

namespace {

QString sqlTravaPrimeiro()
{
    return QStringLiteral("SELECT id FROM ") + indiceDoSindicato +
           QStringLiteral(" WHERE codstr = :codstr ORDER BY data LIMIT 1 FOR UPDATE");
}

} // namespace

db::ResultSet travaPrimeiroSaldo(db::Connection &c, const QString &codStr)
{
    return c.select(sqlTravaPrimeiro(), doSindicato(codStr));
}

int travaPrimeiroSaldo(db::Lote &l, const QString &codStr)
{
    return l.le(sqlTravaPrimeiro(), doSindicato(codStr));
}

void levaSaldoAte(db::Connection &c, const QString &codStr)
{
    db::acao(c, [&] { levaUmaVez(c, codStr); }, repeticoesDoPrimeiro);
}

std::uint64_t lancaNoSaldo(db::Connection &c, const QString &codStr, const QString &tipo, Money valor,
                           const QDate &data)
{
    const Money variacao = tipo == QLatin1String("D") ? -valor : valor;
    return c.exec(QStringLiteral("UPDATE ") + indiceDoSindicato +
                      QStringLiteral(" SET caixa = caixa + :valor WHERE codstr = :codstr AND data >= :data"),
                  {{QStringLiteral("valor"), variacao}, {QStringLiteral("codstr"), codStr},
                   {QStringLiteral("data"), data}})
        .affectedRows;
}

std::uint64_t lancaCaixa(db::Connection &c, const QString &codStr, const QString &tipo, Money valor,
                         const QDate &data)
{
    return db::acao(
        c,
        [&] {
            db::Transaction tx(c);
            levaUmaVez(c, codStr);
            const std::uint64_t linhas = lancaNoSaldo(c, codStr, tipo, valor, data);
            tx.commit();
            return linhas;
        },
        repeticoesDoPrimeiro);
}

std::optional<Money> saldoDeHoje(db::Connection &c, const QString &codStr)
{
    if (const auto s = saldoDoDiaDeHoje(c, codStr))
        return s->saldo;
    return std::nullopt;
}

std::optional<SaldoDoDia> saldoDoDiaDeHoje(db::Connection &c, const QString &codStr)
{
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT caixa, data FROM vCaixa WHERE codstr = :codstr AND data <= CURDATE() "
                       "ORDER BY data DESC LIMIT 1"),
        doSindicato(codStr));
    if (r.rows.empty())
        return std::nullopt;
    const auto saldo = Money::fromDecimalText(r.rows[0][0].toString());
    if (!saldo)
        return std::nullopt;
    return SaldoDoDia{r.rows[0][1].toDate(), *saldo};
}

} // namespace qrv::app

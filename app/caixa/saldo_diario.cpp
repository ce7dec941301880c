#include "app/caixa/saldo_diario.h"

#include "db/acao.h"
#include "db/transaction.h"

#include <mutex>

namespace qrv::app {

namespace {

db::Params doSindicato(const QString &codStr) { return {{QStringLiteral("codstr"), codStr}}; }

// A union's very first row has no row to queue on, so workstations
// creating it together may deadlock; each round leaves at least one winner,
// so this many runs serve eight workstations.
constexpr int repeticoesDoPrimeiro = 9;

const QString sqlTravaPrimeiro = QStringLiteral("SELECT id FROM vCaixa FORCE INDEX (uq_vcaixa_day) "
                                                 "WHERE codstr = :codstr ORDER BY data LIMIT 1 FOR UPDATE");
// One statement for every missing day. Being an INSERT ... SELECT it reads
// the latest committed balance, never an older snapshot. The days come
// from the server's number sequence (a century of days at most), not from
// a recursive query, whose depth is limited. A union without rows gets
// none from it.
const QString sqlDiasQueFaltam = QStringLiteral(
    "INSERT IGNORE INTO vCaixa (codstr, data, caixa) "
    "SELECT :codstr, ultimo.data + INTERVAL dias.seq DAY, ultimo.caixa "
    "FROM (SELECT data, caixa FROM vCaixa FORCE INDEX (uq_vcaixa_day) WHERE codstr = :codstr "
    "ORDER BY data DESC LIMIT 1) AS ultimo "
    "JOIN seq_1_to_36525 AS dias ON dias.seq <= DATEDIFF(CURDATE(), ultimo.data)");
const QString sqlPrimeiroDia = QStringLiteral("INSERT IGNORE INTO vCaixa (codstr, data, caixa) VALUES (:codstr, CURDATE(), 0)");
const QString sqlLancamento = QStringLiteral(
    "UPDATE vCaixa FORCE INDEX (uq_vcaixa_day) SET caixa = caixa + :valor WHERE codstr = :codstr AND data >= :data");

db::Params doLancamento(const QString &codStr, Money variacao, const QDate &data)
{
    return {{QStringLiteral("valor"), variacao}, {QStringLiteral("codstr"), codStr}, {QStringLiteral("data"), data}};
}

void levaUmaVez(db::Connection &c, const QString &codStr)
{
    db::Transaction tx(c);
    // The write lock on the union's first row queues every other
    // carry-forward and posting of the union here until this transaction
    // ends. The first row, not the latest: a lock on the latest row would
    // also hold the gap after it, where today's row goes, and two
    // workstations holding that gap would deadlock on their inserts.
    const db::ResultSet primeiro = travaPrimeiroSaldo(c, codStr);
    c.exec(primeiro.rows.empty() ? sqlPrimeiroDia : sqlDiasQueFaltam, doSindicato(codStr));
    tx.commit();
}

} // namespace

QDate hojeNoServidor(db::Connection &c)
{
    return c.scalar(QStringLiteral("SELECT CURDATE()")).toDate();
}

const QString indiceDoSindicato = QStringLiteral("vCaixa FORCE INDEX (uq_vcaixa_day)");

db::ResultSet travaPrimeiroSaldo(db::Connection &c, const QString &codStr)
{
    return c.select(sqlTravaPrimeiro, doSindicato(codStr));
}

int travaPrimeiroSaldo(db::Lote &l, const QString &codStr)
{
    return l.le(sqlTravaPrimeiro, doSindicato(codStr));
}

void levaSaldoAte(db::Connection &c, const QString &codStr)
{
    db::acao(c, [&] { levaUmaVez(c, codStr); }, repeticoesDoPrimeiro);
}

std::uint64_t lancaNoSaldo(db::Connection &c, const QString &codStr, const QString &tipo, Money valor,
                           const QDate &data)
{
    const Money variacao = tipo == QLatin1String("D") ? -valor : valor;
    return c.exec(sqlLancamento, doLancamento(codStr, variacao, data)).affectedRows;
}

void levaSaldoAte(db::Lote &l, const QString &codStr)
{
    // As levaUmaVez: the first row's lock, then the missing days; the first
    // day of a union without rows only when it has none.
    l.le(sqlTravaPrimeiro, doSindicato(codStr));
    l.faz(sqlDiasQueFaltam, doSindicato(codStr));
    l.faz(QStringLiteral("INSERT IGNORE INTO vCaixa (codstr, data, caixa) SELECT :codstr, CURDATE(), 0 FROM DUAL "
                         "WHERE NOT EXISTS (SELECT 1 FROM vCaixa FORCE INDEX (uq_vcaixa_day) WHERE codstr = :codstr)"),
          doSindicato(codStr));
}

int lancaNoSaldo(db::Lote &l, const QString &codStr, Money variacao, const QDate &data)
{
    return l.grava(sqlLancamento, doLancamento(codStr, variacao, data));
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

namespace {

const QString sqlSaldoDeHoje = QStringLiteral("SELECT caixa, data FROM vCaixa WHERE codstr = :codstr AND data <= CURDATE() "
                                              "ORDER BY data DESC LIMIT 1");

struct Anotado {
    std::mutex m;
    const db::Connection *conn = nullptr;
    std::uint64_t viagens = 0;
    QStringList tabelas; // the action's writes still to be stored
    std::optional<SaldoDoDia> saldo;
};

Anotado &anotado()
{
    static Anotado a;
    return a;
}

} // namespace

std::optional<SaldoDoDia> saldoDoDiaDeHoje(db::Connection &c, const QString &codStr)
{
    return saldoDoDia(c.select(sqlSaldoDeHoje, doSindicato(codStr)));
}

int saldoDoDiaDeHoje(db::Lote &l, const QString &codStr)
{
    return l.le(sqlSaldoDeHoje, doSindicato(codStr));
}

std::optional<SaldoDoDia> saldoDoDia(const db::ResultSet &r)
{
    if (r.rows.empty())
        return std::nullopt;
    const auto saldo = Money::fromDecimalText(r.rows[0][0].toString());
    if (!saldo)
        return std::nullopt;
    return SaldoDoDia{r.rows[0][1].toDate(), *saldo};
}

void anotaSaldoDaAcao(db::Connection &c, const std::optional<SaldoDoDia> &saldo)
{
    Anotado &a = anotado();
    const std::lock_guard<std::mutex> g(a.m);
    a.conn = &c;
    a.viagens = c.roundTrips();
    a.tabelas = c.alteracoes().pendentes();
    a.saldo = saldo;
}

std::optional<SaldoDoDia> saldoDaAcao(const db::Connection &c, const db::Alteracao &alteracao)
{
    Anotado &a = anotado();
    const std::lock_guard<std::mutex> g(a.m);
    if (a.conn != &c)
        return std::nullopt;
    std::optional<SaldoDoDia> s;
    if (c.roundTrips() == a.viagens + 1 && alteracao.tabelas == a.tabelas)
        s = a.saldo;
    a.conn = nullptr;
    a.saldo.reset();
    return s;
}

} // namespace qrv::app

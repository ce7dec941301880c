/*
 * Computes the good-standing flag from a member's live dues rows and stores it in DADOS. The rule
 * exists in two forms that must agree: in C++, where contaMensalidades feeds regra for one member,
 * and as the SQL text expressaoRegra, which the updates over many members embed. The moments table
 * tells the single-member path how to treat exempt types and members without dues, while the bulk
 * updates carry those choices in their own SQL. Callers read the tolerance first with
 * toleranciaMeses and pass it in.
 */
#include "members/engine/inadimplencia.h"

#include "db/transaction.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qrv::members {

namespace {

using P = db::Params;

// moment, exempt types written as 1, exempt types skipped, type 1 at 1 after
// the computation, no live rows gives 0.
constexpr std::array<Variante, 6> momentos = {{
    {Momento::SalvaSocio, true, false, false, true},
    {Momento::NovoSocio, true, false, false, true},
    {Momento::TarefaInicial, false, true, false, true},
    {Momento::ListasSituacao, false, false, true, true},
    {Momento::AposPagamento, false, false, false, false},
    {Momento::AposExclusao, false, false, false, true},
}};

bool isento(int tipoSocio) { return tipoSocio == 1 || tipoSocio == 2; }

// The flag of the member in DADOS row `d`, by the rule, as an SQL
// expression: one index lookup of the member's live rows, and ePraTer only
// for a member who has some.
const QString expressaoRegra = QStringLiteral(
    "(SELECT IF(COUNT(*) = 0, 0, IF(COUNT(*) + :meses >= ePraTer(d.id), 1, 0)) "
    "FROM FINANCEIRO f WHERE f.idSocio = d.id AND f.deletado = 0)");

} // namespace

// Looks the moment up by value, so the order of the table is free, but a new Momento needs its own
// row or this throws.
const Variante &variante(Momento m)
{
    for (const auto &v : momentos)
        if (v.momento == m)
            return v;
    throw std::logic_error("unknown moment");
}

// The zero test comes first because the tolerance could otherwise cover a member who never paid:
// with 0 paid, 1 expected and tolerance 2 the plain rule gives 1, while a variant with
// semLinhasDaZero gives 0.
int regra(const Variante &v, std::int64_t pagos, std::int64_t esperados, int tolerancia)
{
    if (v.semLinhasDaZero && pagos == 0)
        return 0;
    return regra(pagos, esperados, tolerancia);
}

int toleranciaMeses(db::Connection &c, const QString &codStr)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT meses FROM Config WHERE codstr = :codstr"),
                                P{{QStringLiteral("codstr"), codStr}});
    // A missing union row and a NULL column both fall back to 2; a stored 0 is kept and means no
    // tolerance.
    return v.isValid() && !v.isNull() ? v.toInt() : 2;
}

// An aggregate without GROUP BY yields one row even when nothing matches, so a member without dues
// comes back with tot = 0 and his expected count still filled in.
Contagem contaMensalidades(db::Connection &c, std::uint64_t idSocio)
{
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT COUNT(*) AS tot, ePraTer(:idSocio) AS etot FROM FINANCEIRO "
                       "WHERE deletado = 0 AND idSocio = :idSocio"),
        P{{QStringLiteral("idSocio"), idSocio}});
    Contagem n;
    if (!r.rows.empty()) {
        n.tot = r.rows[0][0].toLongLong();
        n.etot = r.rows[0][1].toLongLong();
    }
    return n;
}

// The exemption is tested before the new-member case, so a new member of type 1 or 2 gets 1 and a
// new member of another type gets 0, neither with a query.
int flagDoSocio(db::Connection &c, Momento m, std::uint64_t idSocio, int tipoSocio, int tolerancia)
{
    const Variante &v = variante(m);
    if (v.isentaComoUm && isento(tipoSocio))
        return 1;
    if (m == Momento::NovoSocio)
        return 0; // no dues yet
    const Contagem n = contaMensalidades(c, idSocio);
    return regra(v, n.tot, n.etot, tolerancia);
}

// Takes no member type, so the exemptions in the variant are not applied: an exempt member is
// counted like the others. The count is read in one statement and stored in a second one.
int recalculaSocio(db::Connection &c, Momento m, std::uint64_t idSocio, int tolerancia)
{
    const Contagem n = contaMensalidades(c, idSocio);
    const int flag = regra(variante(m), n.tot, n.etot, tolerancia);
    c.exec(QStringLiteral("UPDATE DADOS SET inadimplente = :flag WHERE id = :id"),
           P{{QStringLiteral("flag"), flag}, {QStringLiteral("id"), idSocio}});
    return flag;
}

void atualizaInadimplentes(db::Connection &c, const QString &codStr, int tolerancia)
{
    db::Transaction tx(c);
    // Type 1 is settled inside the same update, so no row passes through a computed value first.
    // Type 2 is not exempt here and goes through the rule.
    c.exec(QStringLiteral("UPDATE DADOS d SET d.inadimplente = IF(d.tipoSocio = 1, 1, ") + expressaoRegra +
               QStringLiteral(") WHERE d.cod = :cod"),
           P{{QStringLiteral("cod"), codStr}, {QStringLiteral("meses"), tolerancia}});
    tx.commit();
}

namespace {

// Built during static initialisation from expressaoRegra, which must stay defined above it in this
// file. The text ends inside its WHERE clause so that the batch version can append an id range.
const QString atualizaPartida = QStringLiteral("UPDATE DADOS d SET d.inadimplente = ") + expressaoRegra +
                                QStringLiteral(" WHERE d.cod = :cod AND d.status = 'A' AND d.tipoSocio NOT IN (1, 2)");

} // namespace

// The ids are read once and cut into ranges; tamanhoLote must be above zero or the walk would not
// advance. With 1200 members and batches of 500 the ranges run over positions 0-499, 500-999 and
// 1000-1199, and the result is 3.
int recalculaNaPartida(db::Connection &c, const QString &codStr, int tolerancia, const std::atomic<bool> &parar,
                       int tamanhoLote)
{
    const db::ResultSet ids = c.select(
        QStringLiteral("SELECT id FROM DADOS WHERE cod = :cod AND status = 'A' AND tipoSocio NOT IN (1, 2) "
                       "ORDER BY id"),
        P{{QStringLiteral("cod"), codStr}});
    // The range may span ids outside the list, such as other unions' members; the filters repeated
    // in atualizaPartida keep those rows untouched.
    const QString porLote = atualizaPartida + QStringLiteral(" AND d.id BETWEEN :de AND :ate");
    int lotes = 0;
    const std::size_t n = ids.rows.size();
    for (std::size_t inicio = 0; inicio < n; inicio += std::size_t(tamanhoLote)) {
        if (parar.load())
            break;
        const std::size_t fim = std::min(n, inicio + std::size_t(tamanhoLote)) - 1;
        const P p{{QStringLiteral("cod"), codStr}, {QStringLiteral("meses"), tolerancia},
                  {QStringLiteral("de"), ids.rows[inicio][0].toULongLong()},
                  {QStringLiteral("ate"), ids.rows[fim][0].toULongLong()}};
        // Left by a completed update or by an exception, so a batch is counted once however often
        // it was retried.
        for (;;) {
            try {
                c.exec(porLote, p);
                break;
            } catch (const db::Error &e) {
                // The link came back after the user's "Sim", but the update
                // was cut off and is never re-sent by the layer: run it again
                // (it computes from the stored rows, so once or twice is the
                // same).
                if (e.kind() != db::ErrorKind::WriteInterrupted || parar.load())
                    throw;
            }
        }
        ++lotes;
    }
    return lotes;
}

std::function<void(db::Connection &, const std::atomic<bool> &)> tarefaDaPartida(QString codStr, int tolerancia)
{
    // The union code and tolerance are held by value, so the job can outlive the caller's
    // variables; the connection and the stop flag arrive when it runs.
    return [codStr = std::move(codStr), tolerancia](db::Connection &c, const std::atomic<bool> &parar) {
        try {
            recalculaNaPartida(c, codStr, tolerancia, parar);
        } catch (const db::Error &) {
            // Ends quietly; what was stored stays.
        }
    };
}

void recalculaNaPartidaDeUmaVez(db::Connection &c, const QString &codStr, int tolerancia)
{
    c.exec(atualizaPartida, P{{QStringLiteral("cod"), codStr}, {QStringLiteral("meses"), tolerancia}});
}

} // namespace qrv::members

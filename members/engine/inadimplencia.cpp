#include "members/engine/inadimplencia.h"

#include "db/acao.h"
#include "db/transaction.h"

#include <array>
#include <optional>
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
// expression: one index lookup of the member's live rows; a member without
// any at 0 when `semLinhasDaZero`, and then ePraTer only for a member who
// has some.
QString regraNoServidor(bool semLinhasDaZero)
{
    const QString compara = QStringLiteral("IF(COUNT(*) + :meses >= ePraTer(d.id), 1, 0)");
    return QStringLiteral("(SELECT ") +
           (semLinhasDaZero ? QStringLiteral("IF(COUNT(*) = 0, 0, ") + compara + QLatin1Char(')') : compara) +
           QStringLiteral(" FROM FINANCEIRO f WHERE f.idSocio = d.id AND f.deletado = 0)");
}

const QString expressaoRegra = regraNoServidor(true);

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

void recalculaSocio(db::Lote &l, Momento m, std::uint64_t idSocio, int tolerancia)
{
    // regra() on the server, with the lists' expression under the moment's
    // variant.
    l.faz(QStringLiteral("UPDATE DADOS d SET d.inadimplente = ") + regraNoServidor(variante(m).semLinhasDaZero) +
              QStringLiteral(" WHERE d.id = :id"),
          P{{QStringLiteral("meses"), tolerancia}, {QStringLiteral("id"), idSocio}});
}

namespace {

// The flags of a set of members, read without locking (a plain SELECT reads
// the committed rows and takes no lock a payment could wait for): id, stored
// flag, flag by the rule.
const QString fonteLista = QStringLiteral("SELECT d.id, d.inadimplente, IF(d.tipoSocio = 1, 1, ") + expressaoRegra +
                           QStringLiteral(") FROM DADOS d WHERE d.cod = :cod");
const QString fontePartida = QStringLiteral("SELECT d.id, d.inadimplente, ") + expressaoRegra +
                             QStringLiteral(" FROM DADOS d WHERE d.cod = :cod AND d.status = 'A' "
                                            "AND d.tipoSocio NOT IN (1, 2)");

// Writes each flag that differs from the stored one, by the member's key,
// one single-row statement each, and only while the stored flag is still
// the one read (a payment that wrote it meanwhile computed it from newer
// rows). Returns the number of flags written. With `sobreFalha`, a member
// whose update is refused keeps its flag, the others are written and the
// first refusal is kept there instead of thrown.
int gravaFlags(db::Connection &c, const QString &fonte, const P &p, std::optional<db::Error> *sobreFalha = nullptr)
{
    const db::ResultSet r = c.select(fonte, p);
    int gravados = 0;
    for (const auto &row : r.rows) {
        const QVariant antes = row[1];
        const int novo = row[2].toInt();
        if (!antes.isNull() && antes.toInt() == novo)
            continue;
        P chave{{QStringLiteral("id"), row[0].toULongLong()}, {QStringLiteral("flag"), novo}};
        QString sql = QStringLiteral("UPDATE DADOS SET inadimplente = :flag WHERE id = :id AND ");
        if (antes.isNull()) {
            sql += QStringLiteral("inadimplente IS NULL");
        } else {
            sql += QStringLiteral("inadimplente = :antes");
            chave.set(QStringLiteral("antes"), antes.toInt());
        }
        try {
            gravados += int(c.exec(sql, chave).affectedRows);
        } catch (const db::Error &e) {
            const bool doMembro = e.kind() == db::ErrorKind::Server || e.kind() == db::ErrorKind::Constraint ||
                                  e.kind() == db::ErrorKind::Denied;
            if (!sobreFalha || !doMembro)
                throw;
            if (!*sobreFalha)
                *sobreFalha = e;
        }
    }
    return gravados;
}

} // namespace

void atualizaInadimplentes(db::Connection &c, const QString &codStr, int tolerancia)
{
    db::acao(c, [&] {
        db::Transaction tx(c);
        gravaFlags(c, fonteLista, P{{QStringLiteral("cod"), codStr}, {QStringLiteral("meses"), tolerancia}});
        tx.commit();
    });
}

namespace {

// Built during static initialisation from expressaoRegra, which must stay defined above it in this
// file. The text ends inside its WHERE clause so that the batch version can append an id range.
const QString atualizaPartida = QStringLiteral("UPDATE DADOS d SET d.inadimplente = ") + expressaoRegra +
                                QStringLiteral(" WHERE d.cod = :cod AND d.status = 'A' AND d.tipoSocio NOT IN (1, 2)");

} // namespace

int recalculaNaPartida(db::Connection &c, const QString &codStr, int tolerancia, const std::atomic<bool> &parar,
                       int tamanhoLote)
{
    const db::ResultSet ids = c.select(
        QStringLiteral("SELECT id FROM DADOS WHERE cod = :cod AND status = 'A' AND tipoSocio NOT IN (1, 2) "
                       "ORDER BY id"),
        P{{QStringLiteral("cod"), codStr}});
    const QString porLote = fontePartida + QStringLiteral(" AND d.id BETWEEN :de AND :ate");
    int lotes = 0;
    std::optional<db::Error> primeiraFalha;
    const std::size_t n = ids.rows.size();
    for (std::size_t inicio = 0; inicio < n; inicio += std::size_t(tamanhoLote)) {
        if (parar.load())
            break;
        const std::size_t fim = std::min(n, inicio + std::size_t(tamanhoLote)) - 1;
        const P p{{QStringLiteral("cod"), codStr}, {QStringLiteral("meses"), tolerancia},
                  {QStringLiteral("de"), ids.rows[inicio][0].toULongLong()},
                  {QStringLiteral("ate"), ids.rows[fim][0].toULongLong()}};
        for (int vez = 0;; ++vez) {
            try {
                gravaFlags(c, porLote, p, &primeiraFalha);
                break;
            } catch (const db::Error &e) {
                // The link came back after the user's "Sim", but an update
                // was cut off and is never re-sent by the layer: run the
                // batch again (it computes from the stored rows, so once or
                // twice is the same). A link the user gave up ends the walk.
                if (parar.load() || e.kind() == db::ErrorKind::ConnectionLost || e.kind() == db::ErrorKind::Connect)
                    throw;
                if (e.kind() == db::ErrorKind::WriteInterrupted || (e.kind() == db::ErrorKind::Conflict && vez < 3))
                    continue;
                // Any other failure: the batch keeps its flags, the walk
                // goes on with the rest of the union, and the failure is
                // reported when the walk ends.
                if (!primeiraFalha)
                    primeiraFalha = e;
                break;
            }
        }
        ++lotes;
    }
    if (primeiraFalha)
        throw *primeiraFalha;
    return lotes;
}

std::function<void(db::Connection &, const std::atomic<bool> &)> tarefaDaPartida(QString codStr, int tolerancia)
{
    return [codStr = std::move(codStr), tolerancia](db::Connection &c, const std::atomic<bool> &parar) {
        // A failure reaches the task's runner, which records it.
        recalculaNaPartida(c, codStr, tolerancia, parar);
    };
}

void recalculaNaPartidaDeUmaVez(db::Connection &c, const QString &codStr, int tolerancia)
{
    c.exec(atualizaPartida, P{{QStringLiteral("cod"), codStr}, {QStringLiteral("meses"), tolerancia}});
}

} // namespace qrv::members

/*
 * Reads and writes a union's eight board names by position. kColunas gives the column order for
 * both statements, and it must match the order and length of the Diretoria array.
 */
#include "app/engine/diretoria.h"

#include "db/connection.h"

#include <QStringList>

namespace qrv::app {

namespace {

// The columns of Diretoria in the order of the names.
const char *const kColunas[] = {"Presidente", "Vice", "Tesoureiro", "Secretario",
                                "Fiscal1", "Fiscal2", "Fiscal3", "Fiscal4"};

QStringList colunas()
{
    QStringList l;
    for (const char *c : kColunas)
        l << QString::fromLatin1(c);
    return l;
}

} // namespace

std::optional<Diretoria> leDiretoria(db::Connection &c, const Sessao &s)
{
    // Only the constant column names are put into the SQL text; the union code is bound.
    const db::ResultSet r =
        c.select(QStringLiteral("SELECT %1 FROM Diretoria WHERE codstr = :codstr").arg(colunas().join(QStringLiteral(", "))),
                 {{QStringLiteral("codstr"), s.codStr}});
    if (r.rows.empty())
        return std::nullopt;
    Diretoria d;
    // Column i of the SELECT is name i, since the column list came from kColunas.
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = r.rows[0][i].toString();
    return d;
}

void gravaDiretoria(db::Connection &c, const Sessao &s, const Diretoria &d)
{
    db::Params p{{QStringLiteral("codstr"), s.codStr}};
    QStringList valores, troca;
    const QStringList cols = colunas();
    // Each column yields three pieces: for i = 1 they are the placeholder :Vice, the assignment
    // Vice = VALUES(Vice) and the bound value d[1].
    for (std::size_t i = 0; i < d.size(); ++i) {
        const QString &col = cols.at(qsizetype(i));
        valores << QLatin1Char(':') + col;
        troca << QStringLiteral("%1 = VALUES(%1)").arg(col);
        p.set(col, d[i]);
    }
    c.exec(QStringLiteral("INSERT INTO Diretoria (codstr, %1) VALUES (:codstr, %2) ON DUPLICATE KEY UPDATE %3")
               .arg(cols.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")),
                    troca.join(QStringLiteral(", "))),
           p);
}

} // namespace qrv::app

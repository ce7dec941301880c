/*
 * Reads and stores the union's single Diretoria row, building its SQL from one list of column
 * names. Reading also gives the row's edition, which the caller hands back when saving. That
 * edition chooses between UPDATE and INSERT and lets a save over a row changed meanwhile be
 * refused.
 */
#include "app/engine/diretoria.h"

#include "core/alterado.h"
#include "db/connection.h"
#include "db/error.h"

#include <QStringList>

namespace qrv::app {

namespace {

constexpr unsigned kChaveDuplicada = 1062; // the server's ER_DUP_ENTRY

// The columns of Diretoria in the order of the names.
const char *const kColunas[] = {"Presidente", "Vice", "Tesoureiro", "Secretario",
                                "Fiscal1", "Fiscal2", "Fiscal3", "Fiscal4"};

// This order must match the positions in Diretoria, and both must have eight entries, since names
// and columns are paired by index alone.
QStringList colunas()
{
    QStringList l;
    for (const char *c : kColunas)
        l << QString::fromLatin1(c);
    return l;
}

} // namespace

DiretoriaLida leDiretoria(db::Connection &c, const Sessao &s)
{
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT %1, edicao FROM Diretoria WHERE codstr = :codstr").arg(colunas().join(QStringLiteral(", "))),
        {{QStringLiteral("codstr"), s.codStr}});
    DiretoriaLida d;
    if (r.rows.empty())
        return d;
    for (std::size_t i = 0; i < d.nomes.size(); ++i)
        d.nomes[i] = r.rows[0][i].toString();
    // The edition is selected after the eight names, so its index equals their count.
    d.edicao = r.rows[0][d.nomes.size()].toUInt();
    return d;
}

Resultado<> gravaDiretoria(db::Connection &c, const Sessao &s, const Diretoria &d,
                           const std::optional<unsigned> &edicaoLida)
{
    db::Params p{{QStringLiteral("codstr"), s.codStr}};
    QStringList valores, sets;
    const QStringList cols = colunas();
    for (std::size_t i = 0; i < d.size(); ++i) {
        const QString &col = cols.at(qsizetype(i));
        // For Presidente this adds ":Presidente" to the INSERT values and "Presidente =
        // :Presidente" to the UPDATE, both served by the one parameter bound below.
        valores << QLatin1Char(':') + col;
        sets << QStringLiteral("%1 = :%1").arg(col);
        p.set(col, d[i]);
    }
    if (edicaoLida) {
        p.set(QStringLiteral("edicao"), *edicaoLida);
        // A save over edition 4 matches only while the row still has 4, and leaves 5. A second
        // save that also read 4 then affects no row and is refused.
        if (c.exec(QStringLiteral("UPDATE Diretoria SET %1, edicao = edicao + 1 WHERE codstr = :codstr AND edicao = :edicao")
                       .arg(sets.join(QStringLiteral(", "))),
                   p)
                .affectedRows != 1)
            return recusa(textoCadastroAlterado());
        return Feito{};
    }
    // Of two workstations creating the row at once, the second finds the
    // first's key and is refused.
    try {
        c.exec(QStringLiteral("INSERT INTO Diretoria (codstr, %1) VALUES (:codstr, %2)")
                   .arg(cols.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
               p);
    } catch (const db::Error &e) {
        // Only the duplicate key means that another workstation was first; other errors go on to
        // the caller.
        if (e.code() != kChaveDuplicada)
            throw;
        return recusa(textoCadastroAlterado());
    }
    return Feito{};
}

} // namespace qrv::app

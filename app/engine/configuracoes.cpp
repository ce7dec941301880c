/*
 * Saves the union's settings to its Config row and the user's chosen look to the Usa table, and
 * reads the receipt counters and edition numbers back from an open data set. The page loads an
 * edition number, sends it back with its changes, and the UPDATE matches only while the row still
 * has it, so two workstations cannot silently overwrite each other. Receipt counters are guarded
 * one by one by their loaded value instead. A refused save returns a message through Resultado,
 * while other database errors pass on as exceptions.
 */
#include "app/engine/configuracoes.h"

#include "app/engine/log.h"
#include "core/alterado.h"
#include "db/acao.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/transaction.h"

namespace qrv::app {

namespace {

// Thrown inside the transaction to undo it when a counter has moved, or
// when the values were saved elsewhere since they were loaded.
struct ContadorMovido {};
struct ValoresMudaram {};

// The server's codes for a duplicate key.
constexpr unsigned kChaveDuplicada = 1062;
constexpr unsigned kChaveDuplicadaComNome = 1586;

// Tells a row that another workstation created first from every other database error; callers turn
// the former into a refusal and throw the rest again.
bool chaveDuplicada(const db::Error &e)
{
    return e.code() == kChaveDuplicada || e.code() == kChaveDuplicadaComNome;
}

// Pairs a Config column with its member in Contadores, so reading, inserting and updating can loop
// over the same table. The INSERT in gravaValoresUmaVez() spells its columns out, so a counter
// added here must be added there too.
struct CampoContador {
    const char *coluna;
    qint64 Contadores::*valor;
};
constexpr CampoContador kContadores[] = {
    {"recibo", &Contadores::recibo},
    {"reciboS", &Contadores::reciboS},
    {"reciboE", &Contadores::reciboE},
};

// An absent value becomes SQL NULL. Only the INSERT uses this; the UPDATE leaves the column out,
// which keeps what is stored.
db::Value opcional(const std::optional<qint64> &v) { return v ? db::Value(*v) : db::Value(); }

} // namespace

Contadores contadoresDe(const db::DataSet &config)
{
    Contadores c;
    // The member access f.valor binds tighter than .*, so this reads as c.*(f.valor).
    for (const CampoContador &f : kContadores)
        c.*f.valor = config.field(QString::fromLatin1(f.coluna)).asInt64();
    return c;
}

// The two edition numbers are separate so that saving the union's data does not refuse a pending
// save of the values, or the other way round.
unsigned edicaoDadosDe(const db::DataSet &config) { return unsigned(config.field(QStringLiteral("edicaoDados")).asInt64()); }
unsigned edicaoValoresDe(const db::DataSet &config)
{
    return unsigned(config.field(QStringLiteral("edicaoValores")).asInt64());
}

namespace {

const QString kModulo = QStringLiteral("Configurações");

} // namespace

QString contadorMudou()
{
    return QStringLiteral("A numeração dos recibos foi alterada em outro computador enquanto esta tela estava aberta. "
                          "Nada foi gravado. Confira a numeração atual e salve novamente.");
}

// With an edition the row is updated, without one it is inserted. The result is the edition to
// send with the next save: 4 matches edicaoDados = 4, stores 5 and returns 5. The INSERT does not
// name edicaoDados, so the 0 returned after it relies on the column starting at 0.
Resultado<unsigned> gravaDadosSindicato(db::Connection &c, const Sessao &s, const DadosSindicato &d)
{
    QStringList colunas{QStringLiteral("nome"), QStringLiteral("endereco"), QStringLiteral("municipio"),
                        QStringLiteral("cep"),  QStringLiteral("cnpj"),     QStringLiteral("fone"),
                        QStringLiteral("usaTarvenna")};
    db::Params p{{QStringLiteral("codstr"), s.codStr},     {QStringLiteral("nome"), d.nome},
                 {QStringLiteral("endereco"), d.endereco}, {QStringLiteral("municipio"), d.municipio},
                 {QStringLiteral("cep"), d.cep},           {QStringLiteral("cnpj"), d.cnpj},
                 {QStringLiteral("fone"), d.fone},         {QStringLiteral("usaTarvenna"), d.usaTarvenna}};
    // Three cases: no logo given leaves the column out, so an update keeps the stored picture; an
    // empty one stores NULL and removes it; anything else is stored as a blob.
    if (d.logo) {
        colunas << QStringLiteral("logo");
        p.set(QStringLiteral("logo"), d.logo->isEmpty() ? db::Value() : db::Value(db::Blob{*d.logo}));
    }
    // Builds both statement forms from one list: "nome" gives ":nome" for the INSERT and "nome =
    // :nome" for the UPDATE. Only the fixed column names enter the SQL text; the values travel as
    // parameters.
    QStringList marcas, sets;
    for (const QString &col : colunas) {
        marcas << QLatin1Char(':') + col;
        sets << QStringLiteral("%1 = :%1").arg(col);
    }
    return db::acao(c, [&]() -> Resultado<unsigned> {
        db::Transaction tx(c);
        if (d.edicao) {
            p.set(QStringLiteral("edicao"), *d.edicao);
            // Raising the edition changes the row on every match, so one affected row means the
            // save took effect even if all the fields were the same. Zero means the edition moved
            // on or the row is gone.
            if (c.exec(QStringLiteral("UPDATE Config SET %1, edicaoDados = edicaoDados + 1 "
                                      "WHERE codstr = :codstr AND edicaoDados = :edicao")
                           .arg(sets.join(QStringLiteral(", "))),
                       p)
                    .affectedRows != 1)
                return recusa(textoCadastroAlterado());
        } else {
            try {
                c.exec(QStringLiteral("INSERT INTO Config (codstr, %1) VALUES (:codstr, %2)")
                           .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                       p);
            } catch (const db::Error &e) {
                // The union's row created meanwhile by another workstation.
                if (chaveDuplicada(e))
                    return recusa(textoCadastroAlterado());
                throw;
            }
        }
        // Logged on the same connection before the commit, so a refused or failed save leaves no
        // log entry of a change that did not happen.
        gravaLog(c, s, QStringLiteral("Alterou"), kModulo, QStringLiteral("Dados do STR"));
        tx.commit();
        return d.edicao ? *d.edicao + 1 : 0u;
    });
}

// The argument carregado holds the counters as the page loaded them; empty means the union had no
// row. The counters are written first and the other values after, and a conflict in either undoes
// both.
static Resultado<unsigned> gravaValoresUmaVez(db::Connection &c, const Sessao &s, const ValoresConfig &v,
                         const std::optional<Contadores> &carregado)
{
    const QString &codstr = s.codStr;
    db::Params p{{QStringLiteral("codstr"), codstr},
                 {QStringLiteral("social"), v.social},
                 {QStringLiteral("meses"), v.meses},
                 {QStringLiteral("rubricaCaixa"), v.rubricaCaixa},
                 {QStringLiteral("mesmo"), v.mesmo},
                 {QStringLiteral("PagManual"), v.pagManual}};
    // The transaction lives inside the try block, so by the time a handler below runs it has been
    // destroyed uncommitted, and its updates are rolled back before the refusal is returned.
    try {
        db::Transaction tx(c);
        if (!carregado) {
            // The union had no row when the page loaded: create it whole. A
            // row created meanwhile by another workstation refuses the insert.
            for (const CampoContador &f : kContadores)
                p.set(QString::fromLatin1(f.coluna), v.contadores.*f.valor);
            p.set(QStringLiteral("codContabil"), opcional(v.codContabil));
            p.set(QStringLiteral("rubricaMensa"), opcional(v.rubricaMensa));
            try {
                c.exec(QStringLiteral("INSERT INTO Config (codstr, recibo, reciboS, reciboE, social, meses, rubricaCaixa, "
                                      "mesmo, PagManual, codContabil, rubricaMensa) VALUES (:codstr, :recibo, :reciboS, "
                                      ":reciboE, :social, :meses, :rubricaCaixa, :mesmo, :PagManual, :codContabil, "
                                      ":rubricaMensa)"),
                       p);
            } catch (const db::Error &e) {
                // Only the union's row created meanwhile; any other refusal
                // of the values is the error itself.
                if (chaveDuplicada(e))
                    throw ContadorMovido{};
                throw;
            }
        } else {
            for (const CampoContador &f : kContadores) {
                const qint64 novo = v.contadores.*f.valor;
                const qint64 antes = (*carregado).*f.valor;
                // A counter the user did not touch is not written, so receipts issued meanwhile
                // stand. Loaded as 120, left at 120 and now 125 in the database, it stays 125.
                if (novo == antes)
                    continue;
                const QString col = QString::fromLatin1(f.coluna);
                // Writes only over the value that was loaded. If 120 was loaded, the user typed
                // 200 and the database now has 125, no row matches and the whole save is refused.
                // A match always changes the row, because equal values were skipped above.
                const db::ExecResult r = c.exec(
                    QStringLiteral("UPDATE Config SET %1 = :novo WHERE codstr = :codstr AND %1 = :carregado").arg(col),
                    {{QStringLiteral("novo"), novo},
                     {QStringLiteral("codstr"), codstr},
                     {QStringLiteral("carregado"), antes}});
                if (r.affectedRows != 1)
                    throw ContadorMovido{};
            }
            QString sets = QStringLiteral("social = :social, meses = :meses, rubricaCaixa = :rubricaCaixa, "
                                          "mesmo = :mesmo, PagManual = :PagManual, edicaoValores = edicaoValores + 1");
            // Optional columns join the statement only when they have a value, and their parameter
            // is bound along with them. This path can therefore not clear a stored codContabil or
            // rubricaMensa.
            if (v.codContabil) {
                sets += QStringLiteral(", codContabil = :codContabil");
                p.set(QStringLiteral("codContabil"), *v.codContabil);
            }
            if (v.rubricaMensa) {
                sets += QStringLiteral(", rubricaMensa = :rubricaMensa");
                p.set(QStringLiteral("rubricaMensa"), *v.rubricaMensa);
            }
            p.set(QStringLiteral("edicao"), v.edicao);
            const db::ExecResult r = c.exec(
                QStringLiteral("UPDATE Config SET %1 WHERE codstr = :codstr AND edicaoValores = :edicao").arg(sets), p);
            // Throws instead of returning so that it shares the way out of the counter conflicts;
            // counters already updated above are undone with it.
            if (r.affectedRows != 1)
                throw ValoresMudaram{}; // saved elsewhere meanwhile, or the row went away
        }
        gravaLog(c, s, QStringLiteral("Alterou"), kModulo, QStringLiteral("Valores, Numerações e Inadimplência"));
        tx.commit();
    } catch (const ContadorMovido &) {
        // Reached by a counter that moved and also by a union row created meanwhile, since in both
        // cases the numbering on screen is no longer the stored one.
        return recusa(contadorMudou());
    } catch (const ValoresMudaram &) {
        return recusa(textoCadastroAlterado());
    }
    // The UPDATE raised the stored edition by one, so 7 comes back as 8, ready for the next save
    // from the same page. A new row returns 0, which again relies on the column's initial value.
    return carregado ? v.edicao + 1 : 0u;
}

Resultado<unsigned> gravaValores(db::Connection &c, const Sessao &s, const ValoresConfig &v,
                         const std::optional<Contadores> &carregado)
{
    return db::acao(c, [&] { return gravaValoresUmaVez(c, s, v, carregado); });
}

// A single statement with no transaction, log entry or edition check: the last printer chosen
// wins, and a page with unsaved data or values keeps a valid edition.
Resultado<> gravaImpressora(db::Connection &c, const Sessao &s, int impressora)
{
    const db::ExecResult r = c.exec(QStringLiteral("UPDATE Config SET impressora = :impressora WHERE codstr = :codstr"),
                                    {{QStringLiteral("impressora"), impressora}, {QStringLiteral("codstr"), s.codStr}});
    if (r.affectedRows != 1)
        return recusa(QStringLiteral("Os dados do sindicato ainda não foram gravados. Salve os dados do sindicato e "
                                     "escolha a impressora novamente."));
    return Feito{};
}

// The look belongs to the user, not the union, so the row is found by the session's user id and
// Config is not touched.
static Resultado<> gravaAparenciaUmaVez(db::Connection &c, const Sessao &s, int aparencia)
{
    db::Transaction tx(c);
    const db::ExecResult r = c.exec(QStringLiteral("UPDATE Usa SET aparencia = :aparencia WHERE id = :id"),
                                    {{QStringLiteral("aparencia"), aparencia}, {QStringLiteral("id"), s.usa}});
    // The user's row is gone: nothing to log; the transaction rolls back.
    if (r.affectedRows != 1)
        return recusa(QStringLiteral("O seu usuário não foi encontrado. A aparência foi aplicada, mas não foi gravada."));
    gravaLog(c, s, QStringLiteral("Alterou"), kModulo, QStringLiteral("Aparência"));
    tx.commit();
    return Feito{};
}

Resultado<> gravaAparencia(db::Connection &c, const Sessao &s, int aparencia)
{
    return db::acao(c, [&] { return gravaAparenciaUmaVez(c, s, aparencia); });
}

} // namespace qrv::app

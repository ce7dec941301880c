/*
 * Adds, updates, deletes and reads the rows of POSSES, CRIACOES, PROPRIEDADES and CULTURAS that
 * belong to a member; a crop belongs through its property. Inserts and updates check ranges and
 * widths first, so a refused value never reaches the database. Every write then locks the member
 * inside a transaction before it touches a row, and commits only after its statement did what was
 * asked. Areas travel as whole hundredths of a hectare and become decimal text only for SQL or for
 * display. Reading gathers the lists, the current property, its crops and the totals in one batch.
 */
#include "members/engine/propriedades.h"

#include "core/alterado.h"
#include "db/acao.h"
#include "db/lote.h"
#include "db/transaction.h"
#include "members/engine/familia.h"

#include <QLocale>
#include <algorithm>
#include <array>

namespace qrv::members {

namespace {

using P = db::Params;

// Answers both a zero member id and a member that could not be locked for an insert.
QString primeiroSocio() { return QString::fromUtf8("Primeiro Salve ou selecione o cadastro do Sócio!"); }

// Builds the SQL form of an area with a dot whatever the locale, unlike textoHectares. The
// remainder is padded to two digits: 1205 gives "12.05", where no padding would give "12.5". It
// expects a value that recusaArea has accepted, so it handles no sign.
db::DecimalText hectares(std::int64_t c)
{
    return db::DecimalText{QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'))};
}

// Text columns, their values and widths.
struct Campo {
    const char *nome;
    QString valor;
    // Compared with QString::size(), which counts UTF-16 units, not bytes; an accented letter such
    // as "ã" in its composed form counts as one.
    int largura;
};

// Reports the first field that is too long, in the order of the list; a text of exactly the width
// is accepted.
std::optional<Recusa> recusaCampos(std::initializer_list<Campo> campos)
{
    for (const Campo &f : campos)
        if (f.valor.size() > f.largura)
            return Recusa{QStringLiteral("O campo %1 aceita até %2 caracteres.")
                              .arg(QString::fromUtf8(f.nome))
                              .arg(f.largura)};
    return std::nullopt;
}

std::optional<Recusa> recusaQuantidade(std::int64_t q)
{
    if (q < 0 || q > 65535)
        return Recusa{QStringLiteral("A quantidade deve estar entre 0 e 65535.")};
    return std::nullopt;
}

// The argument is in hundredths: 99999 is 999,99 ha and passes, 100000 is refused.
std::optional<Recusa> recusaArea(std::int64_t c)
{
    if (c < 0 || c > 99999)
        return Recusa{QStringLiteral("A área deve estar entre 0,00 e 999,99 ha.")};
    return std::nullopt;
}

// The quantity is tested before the texts, and the user gets one refusal at a time.
std::optional<Recusa> recusaPosse(const Posse &p)
{
    if (auto r = recusaQuantidade(p.quantidade))
        return r;
    return recusaCampos({{"Tipo", p.tipo, 25}, {"Descrição", p.descricao, 30}});
}
std::optional<Recusa> recusaCriacao(const Criacao &p)
{
    if (auto r = recusaQuantidade(p.quantidade))
        return r;
    return recusaCampos({{"Tipo", p.tipo, 25}});
}
std::optional<Recusa> recusaPropriedade(const Propriedade &p)
{
    if (auto r = recusaArea(p.centesimos))
        return r;
    return recusaCampos({{"ITR", p.itr, 10}, {"INCRA", p.incra, 15}, {"Propriedade", p.tipo, 10},
                         {"Matrícula", p.matricula, 15}});
}
std::optional<Recusa> recusaCultura(const Cultura &p)
{
    if (auto r = recusaArea(p.centesimos))
        return r;
    // A crop with -1 is accepted but belongs to neither season: textoTotais counts it in the
    // general sum and leaves it out of the sums for 0 and 1.
    if (p.safra < -1 || p.safra > 1)
        return Recusa{QStringLiteral("A safra deve ser 0 (Safra), 1 (Safrinha) ou -1.")};
    return recusaCampos({{"Tipo", p.tipo, 20}});
}

// The names in each valores overload must match the placeholders of that table's statements in
// def. The keys that are not form values (idSocio, idProp, id, edicao, socio) are added by the
// writing functions.
P valores(const Posse &p)
{
    return {{QStringLiteral("tipo"), p.tipo}, {QStringLiteral("descricao"), p.descricao},
            {QStringLiteral("quantidade"), p.quantidade}};
}
P valores(const Criacao &p) { return {{QStringLiteral("tipo"), p.tipo}, {QStringLiteral("quantidade"), p.quantidade}}; }
P valores(const Propriedade &p)
{
    return {{QStringLiteral("itr"), p.itr},       {QStringLiteral("incra"), p.incra},
            {QStringLiteral("tipo"), p.tipo},     {QStringLiteral("ha"), hectares(p.centesimos)},
            {QStringLiteral("matricula"), p.matricula}};
}
P valores(const Cultura &p)
{
    return {{QStringLiteral("tipo"), p.tipo}, {QStringLiteral("ha"), hectares(p.centesimos)},
            {QStringLiteral("safra"), p.safra}};
}

// The table of each kind: its statements and the member it hangs from.
struct DefTabela {
    // Handed to travaSocioDe together with a row id, to find and lock the member that owns the
    // row.
    Filho filho;
    const char *insercao;
    // Every update raises edicao by one, so a copy loaded before another save no longer matches
    // the WHERE clause.
    const char *alteracao;  // SET ..., by :id, :socio and :edicao
    const char *exclusao;   // by :id and :socio
};

// Indexed by the numeric value of Tabela, so the entries must stay in the enum's order, as must
// the list in existe; a new table needs an entry in both.
const DefTabela &def(Tabela t)
{
    static const DefTabela defs[] = {
        {Filho::Posse,
         "INSERT INTO POSSES (idSocio, tipo, descricao, quantidade) VALUES (:idSocio, :tipo, :descricao, :quantidade)",
         "UPDATE POSSES SET tipo = :tipo, descricao = :descricao, quantidade = :quantidade, edicao = edicao + 1 "
         "WHERE id = :id AND idSocio = :socio AND edicao = :edicao",
         "DELETE FROM POSSES WHERE id = :id AND idSocio = :socio"},
        {Filho::Criacao, "INSERT INTO CRIACOES (idSocio, tipo, quantidade) VALUES (:idSocio, :tipo, :quantidade)",
         "UPDATE CRIACOES SET tipo = :tipo, quantidade = :quantidade, edicao = edicao + 1 "
         "WHERE id = :id AND idSocio = :socio AND edicao = :edicao",
         "DELETE FROM CRIACOES WHERE id = :id AND idSocio = :socio"},
        {Filho::Propriedade,
         "INSERT INTO PROPRIEDADES (idSocio, itr, incra, tipo, ha, matricula) "
         "VALUES (:idSocio, :itr, :incra, :tipo, :ha, :matricula)",
         "UPDATE PROPRIEDADES SET itr = :itr, incra = :incra, tipo = :tipo, ha = :ha, matricula = :matricula, "
         "edicao = edicao + 1 WHERE id = :id AND idSocio = :socio AND edicao = :edicao",
         "DELETE FROM PROPRIEDADES WHERE id = :id AND idSocio = :socio"},
        {Filho::Cultura, "INSERT INTO CULTURAS (idProp, tipo, ha, safra) VALUES (:idProp, :tipo, :ha, :safra)",
         "UPDATE CULTURAS SET tipo = :tipo, ha = :ha, safra = :safra, edicao = edicao + 1 "
         "WHERE id = :id AND edicao = :edicao AND idProp IN (SELECT id FROM PROPRIEDADES WHERE idSocio = :socio)",
         "DELETE FROM CULTURAS WHERE id = :id AND idProp IN (SELECT id FROM PROPRIEDADES WHERE idSocio = :socio)"},
    };
    return defs[int(t)];
}

// Locks a property of the member (the crops' parent); false when it is gone.
bool travaPropriedade(db::Connection &c, std::uint64_t idProp, std::uint64_t idSocio)
{
    // The row stays locked until the transaction ends, so this has to run inside one. Asking for
    // idSocio as well refuses a property of another member.
    return c
        .scalar(QStringLiteral("SELECT id FROM PROPRIEDADES WHERE id = :id AND idSocio = :socio FOR UPDATE"),
                {{QStringLiteral("id"), idProp}, {QStringLiteral("socio"), idSocio}})
        .isValid();
}

// Whether the row still stands, read under the member's lock.
bool existe(db::Connection &c, Tabela t, std::uint64_t id)
{
    // Called after an update matched no row, to tell a row that was edited meanwhile from one that
    // was deleted.
    static const std::array<const char *, 4> sql = {
        "SELECT id FROM POSSES WHERE id = :id FOR UPDATE", "SELECT id FROM CRIACOES WHERE id = :id FOR UPDATE",
        "SELECT id FROM PROPRIEDADES WHERE id = :id FOR UPDATE", "SELECT id FROM CULTURAS WHERE id = :id FOR UPDATE"};
    return c.scalar(QLatin1String(sql[std::size_t(t)]), {{QStringLiteral("id"), id}}).isValid();
}

// A row of the member's: the member locked first, then the row added.
template <class T>
Resultado<std::uint64_t> inclui(db::Connection &c, const app::Sessao &s, Tabela t, std::uint64_t idSocio, const T &p,
                                std::optional<Recusa> r)
{
    if (idSocio == 0)
        return recusa(primeiroSocio());
    if (r)
        return *r;
    // Reached only after the refusals, so hectares gets an area within range.
    P v = valores(p);
    v.set(QStringLiteral("idSocio"), idSocio);
    return db::acao(c, [&]() -> Resultado<std::uint64_t> {
        db::Transaction tx(c);
        // Leaving here skips the commit, so nothing is inserted.
        if (!travaSocio(c, s, idSocio))
            return recusa(primeiroSocio());
        const std::uint64_t id = c.exec(QLatin1String(def(t).insercao), v).insertId;
        tx.commit();
        return id;
    });
}

// A grid's row written back while it is as it was loaded: the member locked
// first, then (for a crop) its property, then the row.
template <class T>
Resultado<> altera(db::Connection &c, const app::Sessao &s, Tabela t, std::uint64_t id, const T &p,
                   std::optional<Recusa> r)
{
    if (r)
        return *r;
    P v = valores(p);
    v.set(QStringLiteral("id"), id);
    // The edicao that came with the loaded row, not a fresh one; reading it anew would let this
    // save overwrite someone else's.
    v.set(QStringLiteral("edicao"), p.edicao);
    return db::acao(c, [&]() -> Resultado<> {
        db::Transaction tx(c);
        // The caller knows only the row's id, so the owner is looked up here; 0 means no member
        // was found for it, and the grid is out of date.
        const std::uint64_t socio = travaSocioDe(c, s, def(t).filho, id);
        if (socio == 0)
            return recusa(textoListaAlterada());
        // The property is read after the member is locked. If the crop has gone, the value
        // converts to 0 and the lock on the property finds nothing.
        if (t == Tabela::Culturas && !travaPropriedade(c, c.scalar(QStringLiteral("SELECT idProp FROM CULTURAS WHERE id = :id"),
                                                                   {{QStringLiteral("id"), id}}).toULongLong(), socio))
            return recusa(textoListaAlterada());
        v.set(QStringLiteral("socio"), socio);
        // Since edicao changes on each match, saving identical values still counts as one row.
        // Example: loaded with edicao 3, saved elsewhere as 4, this update matches none; existe
        // finds the row and the answer is textoCadastroAlterado. Had the row been deleted, it
        // would be textoListaAlterada.
        if (c.exec(QLatin1String(def(t).alteracao), v).affectedRows != 1)
            return recusa(existe(c, t, id) ? textoCadastroAlterado() : textoListaAlterada());
        tx.commit();
        return Feito{};
    });
}

// The sum of an aggregate's one value, or an empty text over no row.
QString soma(const QVariant &v)
{
    // SUM over no rows is NULL, shown as an empty text and not as "0,00".
    if (!v.isValid() || v.isNull())
        return QString();
    const QString t = v.toString();
    const int ponto = t.indexOf(QLatin1Char('.'));
    const std::int64_t inteiro = t.left(ponto < 0 ? t.size() : ponto).toLongLong();
    // Works on the digits of the text, with no floating point. The fraction is filled up to two
    // digits and cut there: "12.5" gives "50" and so 1250 hundredths, and "12" gives 1200.
    const QString frac = ponto < 0 ? QString() : (t.mid(ponto + 1) + QStringLiteral("00")).left(2);
    return textoHectares(inteiro * 100 + frac.toLongLong());
}

// The four totals of member :socio with the crops of property :prop.
const char *const textoTotais =
    "SELECT (SELECT SUM(ha) FROM PROPRIEDADES WHERE idSocio = :socio), "
    "(SELECT SUM(CULTURAS.ha) FROM PROPRIEDADES LEFT JOIN CULTURAS ON CULTURAS.idProp = PROPRIEDADES.id "
    "WHERE PROPRIEDADES.idSocio = :socio), "
    "(SELECT SUM(ha) FROM CULTURAS WHERE idProp = :prop AND safra = 0), "
    "(SELECT SUM(ha) FROM CULTURAS WHERE idProp = :prop AND safra = 1)";

// The id of member :socio's property at row :linha (from 0) of its list in
// textoPropriedades's order, the last when it has fewer; NULL when none.
const char *const textoPropriedadeNaLinha =
    "(SELECT x.id FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY id) AS n, COUNT(*) OVER () AS t "
    "FROM PROPRIEDADES WHERE idSocio = :socio) x WHERE x.n = LEAST(:linha + 1, x.t))";

// Columns are taken by position, in the order of the SELECT list of textoTotais; a result of
// another shape leaves the totals empty.
Totais totais(const db::ResultSet &r)
{
    Totais t;
    if (r.rows.empty() || r.rows[0].size() != 4)
        return t;
    const auto &v = r.rows[0];
    t.propriedades = soma(v[0]);
    t.geral = soma(v[1]);
    t.safra = soma(v[2]);
    t.safrinha = soma(v[3]);
    return t;
}

} // namespace

// An index outside 0 to 2, such as the -1 of a list with no selection, gives the first text.
QString tipoPropriedade(int indice)
{
    static const std::array<const char *, 3> tipos = {"PRÓPRIA", "ARRENDADA", "COMODATO"};
    return QString::fromUtf8(tipos[std::size_t(indice >= 0 && indice < 3 ? indice : 0)]);
}

QString textoHectares(std::int64_t centesimos)
{
    const QString sep = QLocale().decimalPoint();
    // The sign is split off before the division: -5 becomes "-0,05" with a comma locale, whereas
    // -5 / 100 is 0 and would lose the minus.
    const std::int64_t a = centesimos < 0 ? -centesimos : centesimos;
    return QStringLiteral("%1%2%3%4")
        .arg(centesimos < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(sep)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

Resultado<std::uint64_t> incluiPosse(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, const Posse &p)
{
    // The check runs before inclui is entered, but inclui reports a missing member ahead of its
    // result.
    return inclui(c, s, Tabela::Posses, idSocio, p, recusaPosse(p));
}

Resultado<std::uint64_t> incluiCriacao(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, const Criacao &p)
{
    return inclui(c, s, Tabela::Criacoes, idSocio, p, recusaCriacao(p));
}

Resultado<std::uint64_t> incluiPropriedade(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio,
                                           const Propriedade &p)
{
    return inclui(c, s, Tabela::Propriedades, idSocio, p, recusaPropriedade(p));
}

// Does not go through inclui because the parent is a property: the member to lock is derived from
// idProp, and the row stores idProp instead of idSocio.
Resultado<std::uint64_t> incluiCultura(db::Connection &c, const app::Sessao &s, std::uint64_t idProp, const Cultura &p)
{
    if (idProp == 0)
        return recusa(QStringLiteral("Primeiro cadastre uma Propriedade!"));
    if (auto r = recusaCultura(p))
        return *r;
    P v = valores(p);
    v.set(QStringLiteral("idProp"), idProp);
    return db::acao(c, [&]() -> Resultado<std::uint64_t> {
        db::Transaction tx(c);
        // The member, then the property, which must still stand until the
        // crop is in: the order every write of the family takes.
        const std::uint64_t socio = travaSocioDe(c, s, Filho::Propriedade, idProp);
        if (socio == 0 || !travaPropriedade(c, idProp, socio))
            return recusa(textoListaAlterada());
        const std::uint64_t id = c.exec(QLatin1String(def(Tabela::Culturas).insercao), v).insertId;
        tx.commit();
        return id;
    });
}

Resultado<> alteraPosse(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Posse &p)
{
    // p.edicao must be the value read with the row, or the update is refused as changed.
    return altera(c, s, Tabela::Posses, id, p, recusaPosse(p));
}

Resultado<> alteraCriacao(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Criacao &p)
{
    return altera(c, s, Tabela::Criacoes, id, p, recusaCriacao(p));
}

Resultado<> alteraPropriedade(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Propriedade &p)
{
    return altera(c, s, Tabela::Propriedades, id, p, recusaPropriedade(p));
}

Resultado<> alteraCultura(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Cultura &p)
{
    return altera(c, s, Tabela::Culturas, id, p, recusaCultura(p));
}

// Goes by id and owner alone: edicao is not compared, so a row edited since it was loaded is
// deleted all the same.
Resultado<> exclui(db::Connection &c, const app::Sessao &s, Tabela t, std::uint64_t id)
{
    return db::acao(c, [&]() -> Resultado<> {
        db::Transaction tx(c);
        const std::uint64_t socio = travaSocioDe(c, s, def(t).filho, id);
        if (socio == 0)
            return recusa(textoListaAlterada());
        const P p{{QStringLiteral("id"), id}, {QStringLiteral("socio"), socio}};
        if (t == Tabela::Propriedades) {
            // The property before its crops.
            if (!travaPropriedade(c, id, socio))
                return recusa(textoListaAlterada());
            // Runs in the same transaction as the property's own delete, so the crops vanish only
            // if the property does. A property without crops deletes none here and still goes on.
            c.exec(QStringLiteral("DELETE FROM CULTURAS WHERE idProp = :id"), p);
        }
        if (c.exec(QLatin1String(def(t).exclusao), p).affectedRows != 1)
            return recusa(textoListaAlterada());
        tx.commit();
        return Feito{};
    });
}

// The current property affects only the two season sums; the property and general sums cover the
// whole member.
Totais totalizaCulturas(db::Connection &c, std::uint64_t idSocio, std::uint64_t idPropAtual)
{
    return totais(c.select(QString::fromUtf8(textoTotais),
                           P{{QStringLiteral("socio"), idSocio}, {QStringLiteral("prop"), idPropAtual}}));
}

FichaPosses lePosses(db::Connection &c, std::uint64_t idSocio, int linhaPropriedade)
{
    const P socio{{QStringLiteral("idSocio"), idSocio}};
    // A negative row, as when nothing is selected, counts as the first one.
    const P naLinha{{QStringLiteral("socio"), idSocio}, {QStringLiteral("linha"), std::max(0, linhaPropriedade)}};
    const QString propriedade = QString::fromUtf8(textoPropriedadeNaLinha);
    db::Lote l;
    const int posses = l.le(QString::fromUtf8(textoPosses), socio);
    const int criacoes = l.le(QString::fromUtf8(textoCriacoes), socio);
    const int propriedades = l.le(QString::fromUtf8(textoPropriedades), socio);
    // The same subquery picks the property here, for the crops and for the season sums, so the
    // three agree on one property. With 3 properties and linha 5, LEAST(6, 3) picks the third.
    const int atual = l.le(QStringLiteral("SELECT ") + propriedade, naLinha);
    // The placeholder is replaced by the subquery itself, so the crops can be asked for in the
    // same batch, before the property's id is known to the program. The statement then needs
    // :socio and :linha, which naLinha supplies.
    const int culturas = l.le(QString::fromUtf8(textoOcupacao).replace(QStringLiteral(":idProp"), propriedade), naLinha);
    const int somas = l.le(QString::fromUtf8(textoTotais).replace(QStringLiteral(":prop"), propriedade), naLinha);
    // Nothing is read until here; the numbers returned by le pick each statement's result out of
    // the answer.
    db::RespostaLote r = c.executa(l);
    FichaPosses f;
    f.posses = r.linhas(posses);
    f.criacoes = r.linhas(criacoes);
    f.propriedades = r.linhas(propriedades);
    // A member without properties gives NULL, which becomes 0, the id incluiCultura refuses.
    f.propriedade = r.valor(atual).toULongLong();
    f.culturas = r.linhas(culturas);
    f.totais = totais(r.linhas(somas));
    return f;
}

} // namespace qrv::members

/*
 * Maintains the chart of accounts of either side, with the table name filled into shared SQL
 * texts. Edits and deletions first match the row by id, active status and owning union, and a row
 * that no longer matches is refused as gone. Adding and deleting run as transactions inside
 * db::acao, while a rename or a new accounting reference is a single UPDATE. Deleting sets status
 * to 1 and keeps the row, so lookups must filter on status 0.
 */
#include "cashbook/engine/plano_contas.h"

#include "db/acao.h"
#include "db/transaction.h"

namespace qrv::cashbook {

namespace {

constexpr int larguraDescricao = 30;
constexpr int larguraContabil = 10;
constexpr int tamanhoTerceiroNivel = 11; // "001.002.003"
constexpr int maiorSegmento = 999;

QString sql(Lado lado, const char *texto)
{
    // Every %1 in the text takes the table name, which lets a self-join name it twice; the other
    // values stay bound parameters.
    return QString::fromLatin1(texto).arg(tabelaPlano(lado));
}

QString semZeros(const QString &segmento)
{
    int i = 0;
    while (i < segmento.size() && segmento.at(i) == QLatin1Char('0'))
        ++i;
    // "012" gives "12" and "000" gives an empty text.
    return segmento.mid(i);
}

QString rubricaSumiu()
{
    return QStringLiteral("A rúbrica selecionada não existe mais. A lista foi atualizada.");
}

Resultado<> recusaRaiz(int id, const QString &mensagem)
{
    if (id == idRaiz)
        return recusa(mensagem);
    return Feito{};
}

// A union edits its own rubrics and the shared ones, never another union's.
const QString daUniao = QStringLiteral(" AND codstr IN (:codStr, '9999')");

// Shared update of one text column. The column name goes into the SQL as it is, so callers pass a
// literal; the text is bound, and its length is checked before the database is reached.
Resultado<> altera(db::Connection &c, const app::Sessao &s, Lado lado, int id, const char *coluna, const QString &texto,
                   int largura)
{
    if (texto.size() > largura)
        return recusa(QStringLiteral("O texto pode ter no máximo %1 caracteres!").arg(largura));
    const auto r = c.exec(sql(lado, "UPDATE %1 SET ") + QLatin1String(coluna) +
                              QStringLiteral(" = :texto WHERE id = :id AND status = 0") + daUniao,
                          {{QStringLiteral("texto"), texto}, {QStringLiteral("id"), id}, {QStringLiteral("codStr"), s.codStr}});
    if (r.affectedRows == 0)
        return recusa(rubricaSumiu());
    return Feito{};
}

} // namespace

QString textoConta(const QString &rubrica, const QString &descricao)
{
    // The first two slices take the dot along: "001.012.003" splits into "001.", "012." and "003".
    // A shorter code leaves the later slices empty, so "001.012" gives "1.12" before the name.
    return semZeros(rubrica.mid(0, 4)) + semZeros(rubrica.mid(4, 4)) + semZeros(rubrica.mid(8, 3)) +
           QLatin1Char(' ') + descricao;
}

static Resultado<int> novaSubrubricaUmaVez(db::Connection &c, const app::Sessao &s, Lado lado, int idPai)
{
    db::Transaction tx(c);
    // Locking the parent makes a second addition under it wait until this one ends, so both cannot
    // read the same largest code.
    const db::ResultSet pai = c.select(sql(lado, "SELECT rubrica FROM %1 WHERE id = :id AND status = 0") + daUniao +
                                           QStringLiteral(" FOR UPDATE"),
                                       {{QStringLiteral("id"), idPai}, {QStringLiteral("codStr"), s.codStr}});
    if (pai.rows.empty())
        return recusa(rubricaSumiu());
    const QString codigoPai = pai.rows[0][0].toString();
    // A code of eleven characters is already at the third level and takes no children.
    if (codigoPai.size() >= tamanhoTerceiroNivel)
        return recusa(QStringLiteral("O limite do Plano de Contas é 3 níveis!"));
    const QVariant maior = c.scalar(sql(lado, "SELECT MAX(rubrica) FROM %1 WHERE pai = :pai AND status = 0 "
                                              "AND (codstr = :codStr OR codstr = '9999')"),
                                    {{QStringLiteral("pai"), idPai}, {QStringLiteral("codStr"), s.codStr}});
    // Siblings share their prefix and have three-digit segments, so the largest text is also the
    // largest number: "001.002.017" gives 17. Without active children MAX is NULL and numbering
    // starts at 001. Deleted rows don't count, so the code of a deleted last child is given out
    // again.
    const int ultimo = maior.isNull() ? 0 : maior.toString().right(3).toInt();
    if (ultimo >= maiorSegmento)
        return recusa(QStringLiteral("O limite de subrúbricas desta conta foi atingido!"));
    const QString segmento = QStringLiteral("%1").arg(ultimo + 1, 3, 10, QLatin1Char('0'));
    // The root's own code is not part of its children's codes: segment 018 stands alone under the
    // root and becomes "001.002.018" under "001.002".
    const QString codigo = idPai == idRaiz ? segmento : codigoPai + QLatin1Char('.') + segmento;
    const auto r = c.exec(sql(lado, "INSERT INTO %1 (codstr, pai, rubrica, descricao, status) "
                                    "VALUES (:codStr, :pai, :rubrica, '', 0)"),
                          {{QStringLiteral("codStr"), s.codStr},
                           {QStringLiteral("pai"), idPai},
                           {QStringLiteral("rubrica"), codigo}});
    tx.commit();
    return int(r.insertId);
}

Resultado<int> novaSubrubrica(db::Connection &c, const app::Sessao &s, Lado lado, int idPai)
{
    // The body opens its own transaction and reads the parent and the largest code afresh, so a
    // repeated run works from current rows.
    return db::acao(c, [&] { return novaSubrubricaUmaVez(c, s, lado, idPai); });
}

Resultado<> alteraDescricao(db::Connection &c, const app::Sessao &s, Lado lado, int id, const QString &descricao)
{
    if (auto r = recusaRaiz(id, QStringLiteral("Esta é a conta principal, você não pode alterar o nome CONTAS DE ENTRADA!")); !r)
        return r;
    return altera(c, s, lado, id, "descricao", descricao, larguraDescricao);
}

Resultado<> alteraContabil(db::Connection &c, const app::Sessao &s, Lado lado, int id, const QString &contabil)
{
    if (auto r = recusaRaiz(id, QStringLiteral("Esta é a conta principal, você não pode alterar essa informação!")); !r)
        return r;
    return altera(c, s, lado, id, "contabil", contabil, larguraContabil);
}

static Resultado<> excluiRubricaUmaVez(db::Connection &c, const app::Sessao &s, Lado lado, int id)
{
    // The two updates below reach children and grandchildren only, which covers everything under a
    // first-level rubric but would not cover the three levels under the root.
    if (id == idRaiz)
        return recusa(QString());
    const db::Params p{{QStringLiteral("id"), id}, {QStringLiteral("codStr"), s.codStr}};
    db::Transaction tx(c);
    // Deleted meanwhile on another workstation: nothing to do, and it is said.
    if (c.exec(sql(lado, "UPDATE %1 SET status = 1 WHERE id = :id AND status = 0") + daUniao, p).affectedRows == 0)
        return recusa(rubricaSumiu());
    // The join follows pai alone, without status or union, so it also reaches grandchildren under
    // a child deleted earlier. Ownership was settled by the update of the rubric itself.
    c.exec(sql(lado, "UPDATE %1 neto JOIN %1 filho ON neto.pai = filho.id SET neto.status = 1 WHERE filho.pai = :id"), p);
    c.exec(sql(lado, "UPDATE %1 SET status = 1 WHERE pai = :id"), p);
    tx.commit();
    return Feito{};
}

Resultado<> excluiRubrica(db::Connection &c, const app::Sessao &s, Lado lado, int id)
{
    return db::acao(c, [&] { return excluiRubricaUmaVez(c, s, lado, id); });
}

QString perguntaExcluiRubrica(Lado lado, const QString &descricao)
{
    return lado == Lado::Entrada
               ? QStringLiteral("Você deseja excluir a rúbrica %1 e todas suas subrúbricas?").arg(descricao)
               : QStringLiteral("Você deseja excluir a rúbrica %1?").arg(descricao);
}

} // namespace qrv::cashbook

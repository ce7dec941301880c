/*
 * Tells whether an id belongs to the session's union by picking a fixed query per register and
 * matching id and union code together. One daUniao runs the query at once; the other queues it in
 * a block and returns an index, which achou resolves once the block has run.
 */
#include "cashbook/engine/da_uniao.h"

#include <array>

namespace qrv::cashbook {

namespace {

// Searched by sqlDe. A value added to Registro without a line in the table yields an empty query,
// and both forms of daUniao then refuse every id of it.
struct Tabela {
    Registro registro;
    const char *sql;
};

// The rubrics of code 9999 are the federation's, shared by every union.
constexpr std::array<Tabela, 7> tabelas{{
    {Registro::Pessoa, "SELECT 1 FROM Pessoas WHERE id = :id AND codStr = :codStr"},
    {Registro::Empresa, "SELECT 1 FROM Empresas WHERE id = :id AND codStr = :codStr"},
    {Registro::Socio, "SELECT 1 FROM DADOS WHERE id = :id AND cod = :codStr"},
    {Registro::Conta, "SELECT 1 FROM Contas WHERE id = :id AND codStr = :codStr"},
    {Registro::Produto, "SELECT 1 FROM PedidosS WHERE id = :id AND CodStr = :codStr"},
    {Registro::RubricaEntrada, "SELECT 1 FROM RubricaE WHERE id = :id AND codstr IN (:codStr, '9999')"},
    {Registro::RubricaSaida, "SELECT 1 FROM RubricaS WHERE id = :id AND codstr IN (:codStr, '9999')"},
}};

QString sqlDe(Registro registro)
{
    for (const Tabela &t : tabelas)
        if (t.registro == registro)
            return QString::fromLatin1(t.sql);
    return QString();
}

db::Params chave(const app::Sessao &s, int id) { return {{QStringLiteral("id"), id}, {QStringLiteral("codStr"), s.codStr}}; }

} // namespace

bool daUniao(db::Connection &c, const app::Sessao &s, Registro registro, int id)
{
    const QString sql = sqlDe(registro);
    return id > 0 && !sql.isEmpty() && !c.select(sql, chave(s, id)).rows.empty();
}

int daUniao(db::Lote &l, const app::Sessao &s, Registro registro, int id)
{
    const QString sql = sqlDe(registro);
    return id > 0 && !sql.isEmpty() ? l.le(sql, chave(s, id)) : -1;
}

// An index of -1, from an id refused before it was queued, counts as not found.
bool achou(const db::RespostaLote &r, int i)
{
    return i >= 0 && !r.linhas(i).rows.empty();
}

Registro registroDaParte(const QString &letra)
{
    if (letra == parte::socio)
        return Registro::Socio;
    if (letra == parte::empresa)
        return Registro::Empresa;
    return Registro::Pessoa;
}

} // namespace qrv::cashbook

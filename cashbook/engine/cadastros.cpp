/*
 * Adds, edits and marks as deleted the persons, companies and bank accounts of a union, and words
 * the warnings about their CPF and CNPJ. Input is checked before any statement runs, so a refusal
 * over the text leaves the database untouched. One table of columns and widths serves the inserts,
 * the grid edits and the width lookup. Updates match the id, the session's union and status 0
 * together, and take zero affected rows as a sign that the list on screen is out of date.
 */
#include "cashbook/engine/cadastros.h"

#include "app/funcoes/documentos.h"
#include "core/alterado.h"

#include <array>

namespace qrv::cashbook {

namespace {

// An entry does two jobs: it limits the length of a text, and it lets alteraCadastro() write to
// that column at all. Adding an entry therefore opens the column to editing.
struct Coluna {
    Cadastro cadastro;
    const char *nome;
    int largura;
};

// The columns the grids edit, with their widths in the schema.
constexpr std::array colunas{
    Coluna{Cadastro::Pessoas, "nome", 50},  Coluna{Cadastro::Pessoas, "abrev", 20},
    Coluna{Cadastro::Pessoas, "cpf", 14},   Coluna{Cadastro::Pessoas, "nascimento", 10},
    Coluna{Cadastro::Pessoas, "fone", 15},  Coluna{Cadastro::Empresas, "nome", 50},
    Coluna{Cadastro::Empresas, "abrev", 20}, Coluna{Cadastro::Empresas, "cnpj", 20},
    Coluna{Cadastro::Empresas, "fone", 15}, Coluna{Cadastro::Contas, "conta", 12},
    Coluna{Cadastro::Contas, "ag", 6},      Coluna{Cadastro::Contas, "banco", 20},
    Coluna{Cadastro::Contas, "rubrica", 11},
};

QString tabela(Cadastro cadastro)
{
    // There is no default case, so a compiler that checks switches can point out a new Cadastro
    // value left without a table.
    switch (cadastro) {
    case Cadastro::Pessoas: return QStringLiteral("Pessoas");
    case Cadastro::Empresas: return QStringLiteral("Empresas");
    case Cadastro::Contas: return QStringLiteral("Contas");
    }
    return {};
}

// The name is matched in any letter case. The result points into the constant table, so it stays
// valid for the whole run, and is null for a column not listed under that register.
const Coluna *coluna(Cadastro cadastro, const QString &nome)
{
    for (const auto &c : colunas)
        if (c.cadastro == cadastro && nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QString semNome = QStringLiteral("Você deve informar um Nome!");
const QString referenciaInvalida = QStringLiteral("A Referência Contábil deve ser um número inteiro!");

// Text that does not fit its column is refused here, before any statement.
Resultado<> confereLarguras(Cadastro cadastro, std::initializer_list<std::pair<const char *, QString>> campos)
{
    // The limit itself is allowed: a person's name of 50 characters passes and one of 51 is
    // refused. Spaces at the ends count, and a field with no entry in the table is skipped.
    for (const auto &[nome, texto] : campos)
        if (const Coluna *col = coluna(cadastro, QLatin1String(nome)); col && texto.size() > col->largura)
            return recusa(QStringLiteral("O campo %1 pode ter no máximo %2 caracteres!")
                              .arg(QLatin1String(nome))
                              .arg(col->largura));
    return Feito{};
}

// An accounting reference: empty is none; anything but a whole number is refused.
std::optional<db::Value> referencia(const QString &texto)
{
    // There are three outcomes: "" gives an empty Value, " 12 " gives 12, and "1.5" gives nullopt.
    // A whole number beyond the range of int, such as 3000000000, is refused as well.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return db::Value();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return db::Value(n);
}

// The query runs only for a valid number, and must use both :doc and :codStr. Any row it finds
// means a duplicate. The result is just a text to show: the inserts below do not call this, so a
// warning does not stop a row from being stored.
QString aviso(db::Connection &c, const app::Sessao &s, bool valido, const QString &sqlDuplicado, const QString &doc,
              const QString &invalido, const QString &duplicado)
{
    if (!valido)
        return invalido;
    if (c.scalar(sqlDuplicado, {{QStringLiteral("doc"), doc}, {QStringLiteral("codStr"), s.codStr}}).isValid())
        return duplicado;
    return QString();
}

} // namespace

int larguraCadastro(Cadastro cadastro, const QString &nome)
{
    const Coluna *col = coluna(cadastro, nome);
    return col ? col->largura : 0;
}

Resultado<int> incluiPessoa(db::Connection &c, const app::Sessao &s, const Pessoa &p)
{
    if (p.nome.trimmed().isEmpty())
        return recusa(semNome);
    // The birth date is not in the list because it is bound as a date, not as text.
    if (auto r = confereLarguras(Cadastro::Pessoas, {{"nome", p.nome}, {"abrev", p.abrev}, {"cpf", p.cpf}, {"fone", p.fone}}); !r)
        return recusa(r.mensagem());
    const auto r = c.exec(QStringLiteral("INSERT INTO Pessoas (codStr, nome, abrev, cpf, nascimento, fone, sindicato, status) "
                                         "VALUES (:codStr, :nome, :abrev, :cpf, :nascimento, :fone, :sindicato, 0)"),
                          {{QStringLiteral("codStr"), s.codStr},
                           {QStringLiteral("nome"), p.nome},
                           {QStringLiteral("abrev"), p.abrev},
                           {QStringLiteral("cpf"), p.cpf},
                           {QStringLiteral("nascimento"), p.nascimento},
                           {QStringLiteral("fone"), p.fone},
                           {QStringLiteral("sindicato"), p.sindicato ? 1 : 0}});
    return int(r.insertId);
}

Resultado<int> incluiEmpresa(db::Connection &c, const app::Sessao &s, const Empresa &e)
{
    if (e.nome.trimmed().isEmpty())
        return recusa(semNome);
    if (auto r = confereLarguras(Cadastro::Empresas, {{"nome", e.nome}, {"abrev", e.abrev}, {"cnpj", e.cnpj}, {"fone", e.fone}}); !r)
        return recusa(r.mensagem());
    const auto r = c.exec(QStringLiteral("INSERT INTO Empresas (codStr, nome, abrev, cnpj, fone, status) "
                                         "VALUES (:codStr, :nome, :abrev, :cnpj, :fone, 0)"),
                          {{QStringLiteral("codStr"), s.codStr},
                           {QStringLiteral("nome"), e.nome},
                           {QStringLiteral("abrev"), e.abrev},
                           {QStringLiteral("cnpj"), e.cnpj},
                           {QStringLiteral("fone"), e.fone}});
    return int(r.insertId);
}

Resultado<int> incluiConta(db::Connection &c, const app::Sessao &s, const ContaBancaria &conta)
{
    if (conta.conta.trimmed().isEmpty())
        return recusa(QStringLiteral("Você deve informar uma Conta!"));
    if (conta.ag.trimmed().isEmpty())
        return recusa(QStringLiteral("Você deve informar uma Agência!"));
    if (conta.banco.trimmed().isEmpty())
        return recusa(QStringLiteral("Você deve informar um Banco!"));
    // The outer optional says whether the text was acceptable, the Value inside what to store. An
    // empty reference therefore passes this check and is stored as an empty Value.
    const auto rubrica = referencia(conta.rubrica);
    if (!rubrica)
        return recusa(referenciaInvalida);
    if (auto r = confereLarguras(Cadastro::Contas, {{"conta", conta.conta}, {"ag", conta.ag}, {"banco", conta.banco}}); !r)
        return recusa(r.mensagem());
    const auto r = c.exec(QStringLiteral("INSERT INTO Contas (codStr, conta, ag, banco, rubrica, status) "
                                         "VALUES (:codStr, :conta, :ag, :banco, :rubrica, 0)"),
                          {{QStringLiteral("codStr"), s.codStr},
                           {QStringLiteral("conta"), conta.conta},
                           {QStringLiteral("ag"), conta.ag},
                           {QStringLiteral("banco"), conta.banco},
                           {QStringLiteral("rubrica"), *rubrica}});
    return int(r.insertId);
}

QString avisoCPF(db::Connection &c, const app::Sessao &s, const QString &cpf)
{
    return aviso(c, s, Funcoes::validaCPF(cpf),
                 QStringLiteral("SELECT id FROM Pessoas WHERE cpf = :doc AND codStr = :codStr LIMIT 1"), cpf,
                 QStringLiteral("Por favor, verifique o CPF!"), QStringLiteral("Este CPF já esta cadastrado!"));
}

QString avisoCNPJ(db::Connection &c, const app::Sessao &s, const QString &cnpj)
{
    return aviso(c, s, Funcoes::validaCNPJ(cnpj),
                 QStringLiteral("SELECT id FROM Empresas WHERE cnpj = :doc AND codStr = :codStr LIMIT 1"), cnpj,
                 QStringLiteral("Por favor, verifique o CNPJ!"), QStringLiteral("Este CNPJ já esta cadastrado!"));
}

Resultado<> excluiCadastro(db::Connection &c, const app::Sessao &s, Cadastro cadastro, int id)
{
    // The status condition lets only the first of two deletions change the row. The second affects
    // no rows and is refused, as is an id of another union.
    const auto r = c.exec(QStringLiteral("UPDATE %1 SET status = 1 WHERE id = :id AND codStr = :codStr AND status = 0")
                              .arg(tabela(cadastro)),
                          {{QStringLiteral("id"), id}, {QStringLiteral("codStr"), s.codStr}});
    if (r.affectedRows == 0)
        return recusa(textoListaAlterada());
    return Feito{};
}

// Stores one edited cell: finds the column, checks the length of the text, converts it where the
// column is not plain text, then updates the live row.
Resultado<> alteraCadastro(db::Connection &c, const app::Sessao &s, Cadastro cadastro, int id, const QString &nomeColuna,
                           const QString &texto)
{
    const Coluna *col = coluna(cadastro, nomeColuna);
    if (!col)
        return recusa(QStringLiteral("Este campo não pode ser alterado."));
    // The text is measured before it is trimmed, for numbers and dates too: " 01/02/2000" has 11
    // characters and is refused for a column of 10.
    if (texto.size() > col->largura)
        return recusa(QStringLiteral("O campo %1 pode ter no máximo %2 caracteres!")
                          .arg(QLatin1String(col->nome))
                          .arg(col->largura));
    db::Value valor(texto);
    const QString campo = QLatin1String(col->nome);
    if (cadastro == Cadastro::Contas && campo == QLatin1String("rubrica")) {
        const auto r = referencia(texto);
        if (!r)
            return recusa(referenciaInvalida);
        valor = *r;
    } else if (campo == QLatin1String("nascimento")) {
        const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // An empty text or a blank mask, which trims to "/  /", goes through as an invalid date,
        // the same "not given" that Pessoa uses. Something typed but impossible, such as
        // 31/02/2000, is refused.
        if (!texto.trimmed().isEmpty() && texto.trimmed() != QLatin1String("/  /") && !d.isValid())
            return recusa(QStringLiteral("Data inválida!"));
        valor = db::Value(d);
    }
    // Table and column names cannot be bound, so they are put into the statement from this file's
    // own tables, never from the caller's spelling. The typed text only travels as a bound value.
    const auto r = c.exec(QStringLiteral("UPDATE %1 SET %2 = :valor WHERE id = :id AND codStr = :codStr AND status = 0")
                              .arg(tabela(cadastro), campo),
                          {{QStringLiteral("valor"), valor}, {QStringLiteral("id"), id}, {QStringLiteral("codStr"), s.codStr}});
    if (r.affectedRows == 0)
        return recusa(textoListaAlterada());
    return Feito{};
}

} // namespace qrv::cashbook

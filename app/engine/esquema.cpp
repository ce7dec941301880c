/*
 * Checks that the server's database has the tables, columns, keys and routines the program
 * expects. The expectation is parsed from the SQL scripts built into the program, and the server's
 * side is read from information_schema in one query. faltasNoCatalogo compares the two without
 * touching the database, and verificaEsquema turns what is missing into a refusal. The comparison
 * goes one way: extra objects on the server are not reported, nor are differences in column types.
 */
#include "app/engine/esquema.h"

#include "db/connection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace qrv::app {

namespace {

// Cuts at the first two hyphens wherever they stand, so a script must not carry them inside a
// quoted text. The trim matters too, because the patterns of leEsquema are anchored at the start
// of the line.
QString semComentario(const QString &linha)
{
    const qsizetype i = linha.indexOf(QLatin1String("--"));
    return (i < 0 ? linha : linha.left(i)).trimmed();
}

// The separator keeps the parts apart, so "ab" with "c" and "a" with "bc" give different keys.
// Lower case makes the lookup ignore case, and both sides of a comparison must be built through
// this function.
QString chave(const QString &a, const QString &b = {}, const QString &c = {})
{
    return (a + QLatin1Char('\x1f') + b + QLatin1Char('\x1f') + c).toLower();
}

// Names the upgrade script's place in both layouts: the checkout and the
// installed program.
QString comoAtualizar()
{
    return QString::fromUtf8(
        "O administrador do servidor deve atualizá-lo com o script upgrade-schema.sh "
        "(em scripts/ do código do Quorvane ou em /usr/share/quorvane/), passando as opções do "
        "cliente mariadb, por exemplo:\n"
        "    upgrade-schema.sh -h SERVIDOR -u ADMINISTRADOR -p\n"
        "Ele acrescenta o que falta sem apagar os dados e pode ser executado de novo sem prejuízo.");
}

constexpr int kMaxListados = 20;

} // namespace

// Each database once, in order of first appearance, including those that hold only routines.
QStringList EsquemaEsperado::bases() const
{
    QStringList b;
    for (const TabelaEsperada &t : tabelas)
        if (!b.contains(t.base))
            b << t.base;
    for (const RotinaEsperada &f : funcoes)
        if (!b.contains(f.base))
            b << f.base;
    return b;
}

// Reads the scripts line by line, not as full SQL. A CREATE TABLE line must include its opening
// parenthesis, and each column or key must start its own line, with column names in backticks.
EsquemaEsperado leEsquema(const QStringList &arquivosSql)
{
    static const QRegularExpression base(
        QStringLiteral(R"(^(?:CREATE\s+DATABASE(?:\s+IF\s+NOT\s+EXISTS)?|USE)\s+`?(\w+)`?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tabela(
        QStringLiteral(R"(^CREATE\s+TABLE(?:\s+IF\s+NOT\s+EXISTS)?\s+(?:`?(\w+)`?\.)?`?(\w+)`?\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    // Functions and procedures go into the same list, as the server's ROUTINES table also holds
    // both.
    static const QRegularExpression rotina(
        QStringLiteral(R"(^CREATE\s+(?:DEFINER\s*=\s*\S+\s+)?(?:FUNCTION|PROCEDURE)(?:\s+IF\s+NOT\s+EXISTS)?\s+`?(\w+)`?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression coluna(QStringLiteral(R"(^`(\w+)`)"));
    static const QRegularExpression primaria(QStringLiteral(R"(^PRIMARY\s+KEY\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indice(
        QStringLiteral(R"(^(?:UNIQUE\s+|FULLTEXT\s+|SPATIAL\s+)?(?:KEY|INDEX)\s+`?(\w+)`?)"),
        QRegularExpression::CaseInsensitiveOption);

    EsquemaEsperado e;
    // Lives across the files: a script without its own USE or CREATE DATABASE continues in the
    // database the previous one ended in, so the order of the files matters.
    QString atual;
    for (const QString &texto : arquivosSql) {
        TabelaEsperada *emCriacao = nullptr;
        for (const QString &bruta : texto.split(QLatin1Char('\n'))) {
            const QString linha = semComentario(bruta);
            if (linha.isEmpty())
                continue;
            // Inside a table, each line is a column, a key or the closing parenthesis; others,
            // such as CONSTRAINT lines, are passed over. The continue keeps them all away from the
            // patterns for statements.
            if (emCriacao) {
                if (linha.startsWith(QLatin1Char(')'))) {
                    emCriacao = nullptr;
                } else if (const auto m = coluna.match(linha); m.hasMatch()) {
                    emCriacao->colunas << m.captured(1);
                } else if (primaria.match(linha).hasMatch()) {
                    // PRIMARY is the name under which the server lists a primary key in
                    // STATISTICS, so it can be compared like other keys.
                    emCriacao->chaves << QStringLiteral("PRIMARY");
                } else if (const auto k = indice.match(linha); k.hasMatch()) {
                    emCriacao->chaves << k.captured(1);
                }
                continue;
            }
            if (const auto m = base.match(linha); m.hasMatch()) {
                atual = m.captured(1);
            } else if (const auto t = tabela.match(linha); t.hasMatch()) {
                // A database written before the table name wins over the current one, for this
                // table only.
                e.tabelas.push_back({t.captured(1).isEmpty() ? atual : t.captured(1), t.captured(2), {}, {}});
                // Points into the list itself and would dangle if the list grew. No table is added
                // while it is set, because lines inside a table never reach this branch.
                emCriacao = &e.tabelas.back();
            } else if (const auto f = rotina.match(linha); f.hasMatch()) {
                e.funcoes.push_back({atual, f.captured(1)});
            }
        }
    }
    return e;
}

// Parsed on the first call and kept for the rest of the run.
const EsquemaEsperado &esquemaDoPrograma()
{
    static const EsquemaEsperado e = [] {
        QStringList textos;
        const QDir pasta(QStringLiteral(":/db"));
        // Sorted by name to give leEsquema a fixed order, on which the current database carried
        // between files depends.
        for (const QString &nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(pasta.filePath(nome));
            if (f.open(QIODevice::ReadOnly))
                textos << QString::fromUtf8(f.readAll());
        }
        return leEsquema(textos);
    }();
    return e;
}

QStringList faltasNoServidor(db::Connection &c, const EsquemaEsperado &esperado)
{
    const QStringList bases = esperado.bases();
    // An empty list would produce IN (), which is not valid SQL; with nothing expected, nothing
    // can be missing.
    if (bases.isEmpty())
        return {};
    db::Params p;
    QStringList marcas;
    // Two databases give ":b0, :b1". That text fills all three IN lists, so each name is bound
    // once and used three times.
    for (int i = 0; i < bases.size(); ++i) {
        const QString n = QStringLiteral("b%1").arg(i);
        marcas << QLatin1Char(':') + n;
        p.set(n, bases[i]);
    }
    const QString em = marcas.join(QStringLiteral(", "));
    // The first column tags each row: C for a column, K for a key, F for a routine, L for the
    // server's setting on table name case. STATISTICS has one row per column of a key, hence the
    // DISTINCT.
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT 'C', TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA IN (%1) "
                       "UNION ALL SELECT DISTINCT 'K', TABLE_SCHEMA, TABLE_NAME, INDEX_NAME "
                       "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA IN (%1) "
                       "UNION ALL SELECT 'F', ROUTINE_SCHEMA, '', ROUTINE_NAME FROM information_schema.ROUTINES "
                       "WHERE ROUTINE_SCHEMA IN (%1) "
                       "UNION ALL SELECT 'L', CAST(@@lower_case_table_names AS CHAR), '', ''")
            .arg(em),
        p);
    // With setting 0 the server tells table names apart by case; with other values it does not.
    // This is settled in a pass of its own because the query promises no row order, and the
    // comparison needs the answer from its first row.
    bool nomesSemCaixa = false;
    for (const auto &linha : r.rows)
        if (linha[0].toString() == QLatin1String("L"))
            nomesSemCaixa = linha[1].toString() != QLatin1String("0");
    return faltasNoCatalogo(r.rows, esperado, nomesSemCaixa);
}

QStringList faltasNoCatalogo(const std::vector<std::vector<QVariant>> &linhas, const EsquemaEsperado &esperado,
                             bool nomesSemCaixa)
{
    // With nomesSemCaixa set, an expected "x.Config" is met by "x.config" on the server; otherwise
    // the table counts as missing.
    const auto nomeDaTabela = [nomesSemCaixa](const QString &base, const QString &tabela) {
        const QString nome = base + QLatin1Char('.') + tabela;
        return nomesSemCaixa ? nome.toLower() : nome;
    };
    QSet<QString> tabelas, colunas, chaves, funcoes;
    for (const auto &linha : linhas) {
        const QString tipo = linha[0].toString(), b = linha[1].toString(), t = linha[2].toString(),
                      n = linha[3].toString();
        if (tipo == QLatin1String("L"))
            continue;
        if (tipo == QLatin1String("C")) {
            // Table names are case-sensitive on a server that keeps them as
            // given; columns are not.
            tabelas.insert(nomeDaTabela(b, t));
            // A table is known only through its columns, as the query has no rows for tables
            // themselves. The column key ignores the case of the table name too, which does no
            // harm: columns are looked up only after the table has passed its own test.
            colunas.insert(chave(b + QLatin1Char('.') + t, n));
        } else if (tipo == QLatin1String("K")) {
            chaves.insert(chave(b + QLatin1Char('.') + t, n));
        } else {
            funcoes.insert(chave(b, n));
        }
    }
    QStringList faltas;
    for (const TabelaEsperada &t : esperado.tabelas) {
        const QString nome = t.base + QLatin1Char('.') + t.nome;
        // A missing table is reported alone; listing its columns and keys as well would bury the
        // other findings.
        if (!tabelas.contains(nomeDaTabela(t.base, t.nome))) {
            faltas << QStringLiteral("tabela ") + nome;
            continue;
        }
        for (const QString &col : t.colunas)
            if (!colunas.contains(chave(nome, col)))
                faltas << QStringLiteral("coluna ") + nome + QLatin1Char('.') + col;
        for (const QString &k : t.chaves)
            if (!chaves.contains(chave(nome, k)))
                faltas << (k == QLatin1String("PRIMARY") ? QString::fromUtf8("chave primária ") + nome
                                                          : QStringLiteral("chave ") + nome + QLatin1Char('.') + k);
    }
    for (const RotinaEsperada &f : esperado.funcoes)
        if (!funcoes.contains(chave(f.base, f.nome)))
            faltas << QString::fromUtf8("função ") + f.base + QLatin1Char('.') + f.nome;
    return faltas;
}

Resultado<> verificaEsquema(db::Connection &c, const EsquemaEsperado &esperado)
{
    const QStringList faltas = faltasNoServidor(c, esperado);
    if (faltas.isEmpty())
        return Feito{};
    // With 25 findings the message lists 20 and adds a line for the other 5; with exactly 20 it
    // lists them all and adds none.
    QStringList listadas = faltas.mid(0, kMaxListados);
    if (faltas.size() > kMaxListados)
        listadas << QString::fromUtf8("… e mais %1").arg(faltas.size() - kMaxListados);
    return recusa(QString::fromUtf8("O banco de dados do servidor não está atualizado para esta versão do "
                                    "Quorvane e nenhuma página será aberta. Falta no servidor:\n- ") +
                  listadas.join(QStringLiteral("\n- ")) + QStringLiteral("\n\n") + comoAtualizar());
}

} // namespace qrv::app

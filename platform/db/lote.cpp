/*
 * Joins several statements into one block, runs it in a single trip and hands each answer back
 * under its statement's index. le(), grava() and faz() only collect items; executa() then takes
 * the SQL from texto() and the values from parametros(), which must agree on the prefixed
 * parameter names. The server returns one result set per le() and one count per grava(), and
 * executa() deals them out by walking the items in the same order.
 */
#include "db/lote.h"

#include "db/error.h"

#include <QRegularExpression>

namespace qrv::db {

namespace {

// Statement 0 turns :cod into :l0_cod and statement 1 into :l1_cod, so equal names in two
// statements keep their own values.
QString prefixo(std::size_t i) { return QStringLiteral("l%1_").arg(i); }

// What the block answers after a write it must count: rows matched (the
// session reports found rows) and the id generated.
constexpr const char kContagem[] = "SELECT ROW_COUNT(), LAST_INSERT_ID()";

} // namespace

Lote &Lote::declara(const QString &nome, const QString &tipo)
{
    // Steps that each declare what they use may meet in one block.
    for (const auto &[n, t] : variaveis_)
        if (n.compare(nome, Qt::CaseInsensitive) == 0) {
            if (t.compare(tipo, Qt::CaseInsensitive) != 0)
                throw Error(ErrorKind::Usage, 0, QStringLiteral("block variable %1 declared twice").arg(nome));
            return *this;
        }
    variaveis_.emplace_back(nome, tipo);
    return *this;
}

int Lote::le(const QString &sql, const Params &params)
{
    // Refused here rather than after the block has run.
    static const QRegularExpression daLinhas(QStringLiteral("^\\s*(\\(\\s*)*(SELECT|WITH)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression into(QStringLiteral("\\bINTO\\b"), QRegularExpression::CaseInsensitiveOption);
    if (!daLinhas.match(sql).hasMatch() || into.match(sql).hasMatch())
        throw Error(ErrorKind::Usage, 0, QStringLiteral("a statement that gives no rows needs faz(): %1").arg(sql));
    itens_.push_back({Tipo::Le, sql.trimmed(), params});
    return int(itens_.size() - 1);
}

int Lote::grava(const QString &sql, const Params &params)
{
    itens_.push_back({Tipo::Grava, sql.trimmed(), params});
    return int(itens_.size() - 1);
}

void Lote::faz(const QString &sql, const Params &params)
{
    // SELECT ... INTO a block variable gives no rows; isReadOnlyStatement() is false for it, so it
    // passes.
    if (isReadOnlyStatement(sql))
        throw Error(ErrorKind::Usage, 0, QStringLiteral("a statement that gives rows needs le(): %1").arg(sql));
    itens_.push_back({Tipo::Faz, sql.trimmed(), params});
}

bool Lote::soLeitura() const
{
    if (!variaveis_.empty())
        return false;
    // le() also takes a SELECT that locks or calls incRecE(), so the kind of item alone does not
    // prove a read.
    for (const Item &i : itens_)
        if (i.tipo != Tipo::Le || !isReadOnlyStatement(i.sql))
            return false;
    return true;
}

QString Lote::texto(bool confereTransacao) const
{
    QString t = QStringLiteral("BEGIN NOT ATOMIC\n");
    // The server wants the DECLAREs before any other statement of the block.
    for (const auto &[nome, tipo] : variaveis_)
        t += QStringLiteral("DECLARE %1 %2;\n").arg(nome, tipo);
    // SQLSTATE 40001 with error 1213 is the server's own deadlock error, so an ended transaction
    // is reported like one.
    if (confereTransacao)
        t += QStringLiteral("IF @@in_transaction = 0 THEN SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, "
                            "MESSAGE_TEXT = 'the open transaction was ended by the server'; END IF;\n");
    for (std::size_t i = 0; i < itens_.size(); ++i) {
        QString sql = prefixNames(itens_[i].sql, prefixo(i));
        while (sql.endsWith(QLatin1Char(';')))
            sql.chop(1);
        t += sql + QStringLiteral(";\n");
        // The count must follow its write directly, since the next statement would replace
        // ROW_COUNT().
        if (itens_[i].tipo == Tipo::Grava)
            t += QLatin1String(kContagem) + QStringLiteral(";\n");
    }
    t += QStringLiteral("END");
    return t;
}

Params Lote::parametros() const
{
    Params out;
    for (std::size_t i = 0; i < itens_.size(); ++i) {
        const Item &it = itens_[i];
        // The names come from the SQL, so a value its statement does not name is left out, and a
        // name without a value stops here, before anything is sent.
        for (const QString &n : toPositional(it.sql).names) {
            if (!it.params.contains(n))
                throw Error(ErrorKind::Usage, 0, QStringLiteral("parameter :%1 not set").arg(n));
            out.set(prefixo(i) + n, it.params.value(n));
        }
    }
    return out;
}

QVariant RespostaLote::valor(int i) const
{
    // The index of a write holds an empty result set and gives an invalid QVariant; an index
    // outside the block makes at() throw.
    const ResultSet &r = linhas(i);
    if (r.rows.empty() || r.rows.front().empty())
        return QVariant();
    return r.rows.front().front();
}

RespostaLote Connection::executa(const Lote &lote)
{
    if (lote.vazio())
        return {};
    const Bloco bloco{lote.soLeitura(), txDepth_ > 0};
    // On its own each statement of the block would commit by itself, and a
    // failure halfway would keep the first half.
    if (!bloco.readOnly && txDepth_ == 0)
        throw Error(ErrorKind::Usage, 0, QStringLiteral("a block that writes runs inside a transaction"));
    const Outcome out = run(lote.texto(bloco.checksTransaction), lote.parametros(), &bloco);
    const auto &itens = lote.itens();
    // Sized by item, faz() included, so that the index le() or grava() returned fits both vectors
    // directly.
    std::vector<ResultSet> linhas(itens.size());
    std::vector<ExecResult> gravados(itens.size());
    std::size_t proximo = 0;
    // Hands out the next result set. For the items faz, grava, le the first set goes to index 1
    // and the second to index 2.
    const auto conjunto = [&]() -> const ResultSet & {
        if (proximo >= out.sets.size())
            throw Error(ErrorKind::Usage, 0, QStringLiteral("a statement of the block gave no rows"));
        return out.sets[proximo++];
    };
    for (std::size_t i = 0; i < itens.size(); ++i) {
        if (itens[i].tipo == Lote::Tipo::Le) {
            linhas[i] = conjunto();
        } else if (itens[i].tipo == Lote::Tipo::Grava) {
            const ResultSet &c = conjunto();
            if (c.rows.size() != 1 || c.rows.front().size() != 2)
                throw Error(ErrorKind::Usage, 0, QStringLiteral("unexpected count of a write in the block"));
            const qlonglong n = c.rows.front()[0].toLongLong();
            // ROW_COUNT() is -1 for a statement that has no count, which would become a huge
            // unsigned number.
            gravados[i].affectedRows = n > 0 ? std::uint64_t(n) : 0;
            gravados[i].insertId = c.rows.front()[1].toULongLong();
        }
    }
    if (proximo != out.sets.size())
        throw Error(ErrorKind::Usage, 0, QStringLiteral("a statement of the block gave rows it was not asked for"));
    for (const Lote::Item &i : itens)
        alteracoes_.anota(i.sql);
    if (txDepth_ == 0)
        alteracoes_.confirma();
    return RespostaLote(std::move(linhas), std::move(gravados));
}

} // namespace qrv::db

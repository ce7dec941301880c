/*
 * Records what one connection sends during an action, then asks the server how it would run each
 * locking statement. planosDasTravas() switches the general log on around the action, picks out
 * the connection's entries by thread id and has doBloco() split logged blocks into statements that
 * EXPLAIN accepts. trava() decides from the text alone whether a statement locks rows. The log is
 * global to the server and is emptied at the start, so two recordings cannot overlap.
 */
#include "tests/support/travas.h"

#include <QRegularExpression>

namespace qrv::test {

namespace {

bool trava(const QString &sql)
{
    // A stored function's own statements (on its parameters p_... and
    // variables v_...) cannot be explained apart from it.
    static const QRegularExpression daRotina(QStringLiteral("\\b[pv]_[a-z]+\\b"));
    if (daRotina.match(sql).hasMatch())
        return false;
    // Collapsing line breaks and runs of spaces lets the searches below rely on single spaces,
    // wherever the statement was wrapped.
    const QString s = sql.simplified().toUpper();
    if (s.startsWith(QLatin1String("EXPLAIN")) || s.startsWith(QLatin1String("SET ")))
        return false;
    if (s.contains(QLatin1String(" FOR UPDATE")) || s.contains(QLatin1String(" LOCK IN SHARE MODE")))
        return true;
    if (s.startsWith(QLatin1String("UPDATE ")) || s.startsWith(QLatin1String("DELETE ")))
        return true;
    // A plain INSERT ... VALUES is not counted; only one that reads its rows from a SELECT is.
    return s.startsWith(QLatin1String("INSERT")) && s.contains(QLatin1String(" SELECT "));
}

// The statements of a block (db::Lote, logged whole with its parameters
// as '?'), each with a stand-in for its parameters that keeps the plan's
// shape: text for the union's codes, a date for the dates, 0 for the rest;
// the block's variables as NULL.
std::vector<QString> doBloco(const QString &bloco)
{
    static const QRegularExpression comparacao(QStringLiteral("(\\w+)(\\s*(?:<=>|>=|<=|=|<|>)\\s*)\\?"));
    static const QRegularExpression variavel(QStringLiteral("\\bv_\\w+\\b"));
    std::vector<QString> out;
    for (QString sql : bloco.split(QStringLiteral(";\n"))) {
        sql = sql.trimmed();
        // The block's framing cannot be explained by itself, so those pieces are dropped.
        if (sql.startsWith(QLatin1String("BEGIN NOT ATOMIC")) || sql.startsWith(QLatin1String("DECLARE ")) ||
            sql.startsWith(QLatin1String("IF ")) || sql == QLatin1String("END"))
            continue;
        QString feito;
        qsizetype de = 0;
        for (auto m = comparacao.globalMatch(sql); m.hasNext();) {
            const auto c = m.next();
            const QString coluna = c.captured(1).toLower();
            const QString valor = coluna.contains(QLatin1String("cod")) || coluna == QLatin1String("str")
                                      ? QStringLiteral("'0'")
                                  : coluna.contains(QLatin1String("data")) ? QStringLiteral("'2000-01-01'")
                                                                           : QStringLiteral("0");
            feito += sql.mid(de, c.capturedStart() - de) + c.captured(1) + c.captured(2) + valor;
            de = c.capturedEnd();
        }
        feito += sql.mid(de);
        // What is left are parameters not compared with a column, such as those in a VALUES list.
        feito.replace(QLatin1Char('?'), QLatin1Char('0'));
        // This also gets the statement past trava(), which would otherwise take a v_ name for a
        // stored function's statement and reject it.
        feito.replace(variavel, QStringLiteral("NULL"));
        out.push_back(feito);
    }
    return out;
}

} // namespace

std::vector<PlanoDeTrava> planosDasTravas(db::Connection &admin, db::Connection &estacao,
                                          const std::function<void()> &acao)
{
    // The general log stores this number as thread_id, which separates the workstation's
    // statements from the administrator's.
    const qulonglong id = estacao.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toULongLong();
    admin.execScript(QStringLiteral("SET GLOBAL log_output = 'TABLE'; TRUNCATE TABLE mysql.general_log; "
                                    "SET GLOBAL general_log = 1"));
    try {
        acao();
    } catch (...) {
        // A failing action must not leave the log running for later tests; its exception still
        // reaches the caller.
        admin.execScript(QStringLiteral("SET GLOBAL general_log = 0"));
        throw;
    }
    admin.execScript(QStringLiteral("SET GLOBAL general_log = 0"));
    const db::ResultSet log = admin.select(
        QStringLiteral("SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log WHERE thread_id = :id "
                       "AND command_type IN ('Query', 'Execute') ORDER BY event_time"),
        {{QStringLiteral("id"), id}});
    std::vector<QString> enviadas;
    for (const auto &row : log.rows) {
        const QString sql = row[0].toString();
        // Blocks are tested for first, because trava() would judge the whole text as one
        // statement. Their pieces are added unfiltered and pass through trava() in the next loop.
        if (sql.trimmed().startsWith(QLatin1String("BEGIN NOT ATOMIC"))) {
            for (const QString &s : doBloco(sql))
                enviadas.push_back(s);
        } else if (trava(sql)) {
            enviadas.push_back(sql);
        }
    }
    std::vector<PlanoDeTrava> planos;
    for (const QString &sql : enviadas) {
        if (!trava(sql))
            continue;
        PlanoDeTrava p;
        p.sql = sql;
        // EXPLAIN only plans the statement, so an UPDATE or DELETE is not carried out a second
        // time.
        const db::ResultSet e = estacao.select(QStringLiteral("EXPLAIN ") + sql);
        int tabela = -1, tipo = -1, chave = -1;
        for (std::size_t i = 0; i < e.columns.size(); ++i) {
            if (e.columns[i].name == QLatin1String("table"))
                tabela = int(i);
            if (e.columns[i].name == QLatin1String("type"))
                tipo = int(i);
            if (e.columns[i].name == QLatin1String("key"))
                chave = int(i);
        }
        // Each EXPLAIN row becomes one step, so a statement that joins two tables usually gives
        // two.
        for (const auto &linha : e.rows)
            p.passos.push_back({linha[std::size_t(tabela)].toString(), linha[std::size_t(tipo)].toString(),
                                linha[std::size_t(chave)].toString()});
        planos.push_back(p);
    }
    return planos;
}

} // namespace qrv::test

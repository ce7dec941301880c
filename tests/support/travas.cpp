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
    const QString s = sql.simplified().toUpper();
    if (s.startsWith(QLatin1String("EXPLAIN")) || s.startsWith(QLatin1String("SET ")))
        return false;
    if (s.contains(QLatin1String(" FOR UPDATE")) || s.contains(QLatin1String(" LOCK IN SHARE MODE")))
        return true;
    if (s.startsWith(QLatin1String("UPDATE ")) || s.startsWith(QLatin1String("DELETE ")))
        return true;
    return s.startsWith(QLatin1String("INSERT")) && s.contains(QLatin1String(" SELECT "));
}

} // namespace

std::vector<PlanoDeTrava> planosDasTravas(db::Connection &admin, db::Connection &estacao,
                                          const std::function<void()> &acao)
{
    const qulonglong id = estacao.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toULongLong();
    admin.execScript(QStringLiteral("SET GLOBAL log_output = 'TABLE'; TRUNCATE TABLE mysql.general_log; "
                                    "SET GLOBAL general_log = 1"));
    try {
        acao();
    } catch (...) {
        admin.execScript(QStringLiteral("SET GLOBAL general_log = 0"));
        throw;
    }
    admin.execScript(QStringLiteral("SET GLOBAL general_log = 0"));
    const db::ResultSet log = admin.select(
        QStringLiteral("SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log WHERE thread_id = :id "
                       "AND command_type IN ('Query', 'Execute') ORDER BY event_time"),
        {{QStringLiteral("id"), id}});
    std::vector<PlanoDeTrava> planos;
    for (const auto &row : log.rows) {
        const QString sql = row[0].toString();
        if (!trava(sql))
            continue;
        PlanoDeTrava p;
        p.sql = sql;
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
        for (const auto &linha : e.rows)
            p.passos.push_back({linha[std::size_t(tabela)].toString(), linha[std::size_t(tipo)].toString(),
                                linha[std::size_t(chave)].toString()});
        planos.push_back(p);
    }
    return planos;
}

} // namespace qrv::test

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

// The statements of a block (db::Lote) one by one: the block writes each
// on its own line ending in ";", between its check of the transaction and
// its END.
QStringList comandos(const QString &sql)
{
    if (!sql.startsWith(QLatin1String("BEGIN NOT ATOMIC")))
        return {sql};
    QStringList out;
    for (const QString &parte : sql.split(QStringLiteral(";\n"))) {
        const QString s = parte.trimmed();
        if (s.startsWith(QLatin1String("BEGIN NOT ATOMIC")) || s.startsWith(QLatin1String("IF @@in_transaction"))
            || s == QLatin1String("END"))
            continue;
        out << s;
    }
    return out;
}

// A block's statements come in the log with their markers: each takes a
// value of the kind its column holds, for the plan only (a day: today; the
// union's code; a number).
QString comValores(const QString &sql, const QString &uniao)
{
    static const QRegularExpression marcador(QStringLiteral("(\\w+)?\\s*(=|<=|>=|<|>|<>)?\\s*\\?"));
    QString out;
    qsizetype desde = 0;
    auto it = marcador.globalMatch(sql);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString coluna = m.captured(1).toLower();
        const qsizetype ate = m.capturedEnd(0) - 1; // the marker itself
        out += sql.mid(desde, ate - desde);
        if (coluna.startsWith(QLatin1String("data")) || coluna == QLatin1String("dia") || coluna.endsWith(QLatin1String("quitacao")))
            out += QStringLiteral("CURDATE()");
        else if (coluna.startsWith(QLatin1String("cod")))
            out += QLatin1Char('\'') + uniao + QLatin1Char('\'');
        else
            out += QLatin1Char('0');
        desde = ate + 1;
    }
    return out + sql.mid(desde);
}

} // namespace

std::vector<PlanoDeTrava> planosDasTravas(db::Connection &admin, db::Connection &estacao,
                                          const std::function<void()> &acao, const QString &uniao)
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
        const QString logado = row[0].toString();
        const bool bloco = logado.startsWith(QLatin1String("BEGIN NOT ATOMIC"));
        for (const QString &texto : comandos(logado)) {
            if (!trava(texto))
                continue;
            const QString sql = bloco ? comValores(texto, uniao) : texto;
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
    }
    return planos;
}

} // namespace qrv::test

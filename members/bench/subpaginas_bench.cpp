// The member record's sub-pages benchmark: a union of 10,000 members with ten
// years of dues, 30,000 dependants, land for half of the members and 2,000
// deleted receipts, beside a second union whose receipts carry the same
// numbers. Times opening the deleted-receipts history ('Geral'), loading the
// dependants and the land sub-pages for 1,000 members and 100 receipt
// deletions, each beside the same statements (taken from the server's
// general log, values in place) sent by the mariadb client in one session.
//
//   build/members/bench/subpaginas_bench
#include "db/connection.h"
#include "members/engine/dependentes.h"
#include "members/engine/historico_mensalidades.h"
#include "members/engine/propriedades.h"
#include "tests/support/bench_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace qrv;
using namespace qrv::members;

namespace {

const QString cod = QStringLiteral("0500");
using P = db::Params;

// Both unions, set-based. Receipt n of the members' year y is numbered
// (matricula - 1) * 10 + y + 1 in either union; the first union pays all 120
// months (one receipt a year), the second one month a year.
void geraUnioes(db::Connection &admin)
{
    admin.execScript(QStringLiteral(
        "SET SESSION max_recursive_iterations = 1000000;"
        "INSERT INTO Config (codstr, nome, meses, recibo) VALUES ('0500', 'SINDICATO DE TESTE', 2, 1), "
        "('0600', 'SINDICATO VIZINHO', 2, 1);"
        "INSERT INTO wTipoSocio (codStr, status, master) VALUES ('0500', 0, 1), ('0600', 0, 1);"
        "INSERT INTO DADOS (cod, matricula, nome, tipoSocio, status, associacao, nascimento) "
        "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 10000) "
        "SELECT u.c, k, CONCAT('SOCIO ', u.c, ' ', k), 0, 'A', DATE_SUB(CURDATE(), INTERVAL 119 MONTH), "
        "'1970-01-01' FROM n JOIN (SELECT '0500' AS c UNION ALL SELECT '0600') u;"
        "INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, Total, agrupador, str) "
        "WITH RECURSIVE m AS (SELECT 0 AS k UNION ALL SELECT k + 1 FROM m WHERE k < 119) "
        "SELECT d.id, 2000 + m.k DIV 12, m.k MOD 12 + 1, 30.00, CURDATE(), IF(d.cod = '0500', 360.00, 30.00), "
        "(CAST(d.matricula AS UNSIGNED) - 1) * 10 + m.k DIV 12 + 1, d.cod "
        "FROM DADOS d JOIN m ON d.cod = '0500' OR m.k MOD 12 = 0;"
        "INSERT INTO DEPENDENTES (idSocio, nome, parentesco, sexo, nascimento) "
        "SELECT d.id, CONCAT('DEPENDENTE ', d.matricula, '-', n.k), 'FILHO', n.k MOD 2, '2005-06-01' "
        "FROM DADOS d JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) n WHERE d.cod = '0500';"
        "INSERT INTO PROPRIEDADES (idSocio, itr, incra, tipo, ha, matricula) "
        "SELECT id, '1234567', '123456789', 'PRÓPRIA', 10.50, matricula FROM DADOS "
        "WHERE cod = '0500' AND CAST(matricula AS UNSIGNED) MOD 2 = 0;"
        "INSERT INTO POSSES (idSocio, tipo, descricao, quantidade) "
        "SELECT id, 'TRATOR', 'TRATOR PEQUENO', 1 FROM DADOS "
        "WHERE cod = '0500' AND CAST(matricula AS UNSIGNED) MOD 2 = 0;"
        // Every fifth member's first receipt deleted, in both unions.
        "UPDATE FINANCEIRO f JOIN DADOS d ON d.id = f.idSocio SET f.deletado = 1 "
        "WHERE CAST(d.matricula AS UNSIGNED) MOD 5 = 0 AND f.ano = 2000;"
        "INSERT INTO HistoricoDelete (CodStr, tipo, recibo, data, motivo) "
        "SELECT DISTINCT str, 0, agrupador, NOW() - INTERVAL agrupador MINUTE, 'LANÇADO EM DUPLICIDADE' "
        "FROM FINANCEIRO WHERE deletado = 1;"
        "INSERT INTO vCaixa (codstr, data, caixa) VALUES ('0500', CURDATE(), 0);"));
}

// The statements `c` sends while `f` runs, as the server's general log holds
// them (executes with their values in place), ready for the client.
struct Passo {
    double ms = 0;
    int instrucoes = 0;
    QByteArray script;
};

Passo registra(db::Connection &admin, db::Connection &c, const std::function<void()> &f)
{
    const QVariant thread = c.scalar(QStringLiteral("SELECT CONNECTION_ID()"));
    admin.execScript(QStringLiteral("SET GLOBAL general_log = 0; TRUNCATE TABLE mysql.general_log;"
                                    "SET GLOBAL log_output = 'TABLE'; SET GLOBAL general_log = 1;"));
    Passo p;
    p.ms = test::milissegundos(f);
    admin.execScript(QStringLiteral("SET GLOBAL general_log = 0;"));
    const db::ResultSet log = admin.select(
        QStringLiteral("SELECT command_type, CAST(argument AS BINARY) FROM mysql.general_log "
                       "WHERE thread_id = :t AND command_type IN ('Query', 'Execute')"),
        P{{QStringLiteral("t"), thread.toULongLong()}});
    for (const auto &row : log.rows) {
        // The server logs a stored function's own statements too, their
        // variables as NAME_CONST; the client sends only the outer one.
        const QByteArray texto = row[1].toByteArray(); // the log keeps the text as UTF-8
        if (texto.contains("NAME_CONST("))
            continue;
        ++p.instrucoes;
        p.script += texto + ";\n";
    }
    return p;
}

// The statements through the mariadb client in one session; ms, -1 without it.
double cliente(const QByteArray &script, const db::ConnectionParams &app)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), app.password); // not on the command line
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel); // its errors shown
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"), QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("-h"),
             app.host, QStringLiteral("-P"), QString::number(app.port), QStringLiteral("-u"), app.user, app.database});
    if (!p.waitForStarted())
        return -1;
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(600000);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "subpaginas_bench: the client stopped with code %d\n", p.exitCode());
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::ServidorDeBench banco;
    db::Connection &admin = banco.admin();
    std::printf("gerando as duas uniões...\n");
    const double geracao = test::milissegundos([&] { geraUnioes(admin); });
    std::printf("  %lld mensalidades, %lld dependentes, %lld propriedades, %lld recibos excluídos em %.0f ms\n",
                admin.scalar(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO")).toLongLong(),
                admin.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPENDENTES")).toLongLong(),
                admin.scalar(QStringLiteral("SELECT COUNT(*) FROM PROPRIEDADES")).toLongLong(),
                admin.scalar(QStringLiteral("SELECT COUNT(*) FROM HistoricoDelete")).toLongLong(), geracao);

    const db::ConnectionParams appParams = banco.servidor().appParams();
    const auto estacao = banco.estacao();
    db::Connection &c = *estacao;
    app::Sessao s;
    s.codStr = cod;
    s.usa = 1;
    s.nomeUsr = QStringLiteral("BENCH");
    const double partida = std::max(0.0, cliente(QByteArray(), appParams));

    std::printf("\nservidor privado em 127.0.0.1; nosso: a camada de dados do programa; cliente: as mesmas\n"
                "instruções, valores no lugar, pelo cliente mariadb numa sessão (menos %.1f ms de partida).\n\n",
                partida);
    std::printf("%-40s %10s %10s %10s\n", "passo", "instruções", "nosso ms", "cliente ms");
    const auto mostra = [&](const char *nome, const Passo &p) {
        const double cli = cliente(p.script, appParams);
        std::printf("%-40s %10d %10.1f %10.1f\n", nome, p.instrucoes, p.ms, cli < 0 ? -1 : std::max(0.0, cli - partida));
    };

    // The history of deleted receipts for the whole union.
    std::size_t linhas = 0;
    const Passo historico = registra(admin, c, [&] {
        linhas = c.select(sqlHistoricoDeleteMensa(), P{{QStringLiteral("codstr"), cod},
                                                       {QStringLiteral("tipo"), 0},
                                                       {QStringLiteral("socio"), QStringLiteral("%")}})
                     .rows.size();
    });
    mostra("histórico 'Geral'", historico);
    std::printf("  (%zu linhas)\n", linhas);

    // Both sub-pages of the first 1,000 members.
    const db::ResultSet ids = c.select(
        QStringLiteral("SELECT id FROM DADOS WHERE cod = :c AND CAST(matricula AS UNSIGNED) <= 1000 ORDER BY id"),
        P{{QStringLiteral("c"), cod}});
    std::size_t carregadas = 0;
    const Passo subpaginas = registra(admin, c, [&] {
        for (const auto &row : ids.rows) {
            const P socio{{QStringLiteral("idSocio"), row[0].toULongLong()}};
            carregadas += c.select(sqlDependentes(), socio).rows.size();
            carregadas += c.select(QString::fromUtf8(textoPosses), socio).rows.size();
            carregadas += c.select(QString::fromUtf8(textoPropriedades), socio).rows.size();
        }
    });
    mostra("sub-páginas de 1.000 sócios", subpaginas);
    std::printf("  (%zu linhas)\n", carregadas);

    // 100 deletions of live receipts (the last year of members 1 to 100).
    const db::ResultSet alvos = c.select(
        QStringLiteral("SELECT id, (CAST(matricula AS UNSIGNED) - 1) * 10 + 10 FROM DADOS WHERE cod = :c "
                       "AND CAST(matricula AS UNSIGNED) <= 100 ORDER BY id"),
        P{{QStringLiteral("c"), cod}});
    const QString motivo = QStringLiteral("EXCLUSAO DE TESTE");
    int recusas = 0;
    const Passo exclusoes = registra(admin, c, [&] {
        for (const auto &row : alvos.rows)
            if (!excluiReciboMensalidade(c, s, row[0].toULongLong(), row[1].toInt(), motivo,
                                         QDateTime::currentDateTime()))
                ++recusas;
    });
    // The same receipts live again, so the client's run deletes them too.
    admin.exec(QStringLiteral("UPDATE FINANCEIRO f JOIN DADOS d ON d.id = f.idSocio SET f.deletado = 0 "
                              "WHERE d.cod = :c AND CAST(d.matricula AS UNSIGNED) <= 100 AND f.ano = 2009"),
               P{{QStringLiteral("c"), cod}});
    admin.exec(QStringLiteral("DELETE FROM HistoricoDelete WHERE motivo = :m"), P{{QStringLiteral("m"), motivo}});
    mostra("100 exclusões de recibo", exclusoes);
    std::printf("  (%d recusadas; %lld excluídas pelo cliente, %lld com o motivo)\n", recusas,
                admin.scalar(QStringLiteral("SELECT COUNT(DISTINCT f.agrupador) FROM FINANCEIRO f "
                                            "JOIN DADOS d ON d.id = f.idSocio WHERE d.cod = :c AND f.ano = 2009 "
                                            "AND CAST(d.matricula AS UNSIGNED) <= 100 AND f.deletado = 1"),
                             P{{QStringLiteral("c"), cod}})
                    .toLongLong(),
                admin.scalar(QStringLiteral("SELECT COUNT(*) FROM HistoricoDelete WHERE motivo = :m"),
                             P{{QStringLiteral("m"), motivo}})
                    .toLongLong());
    return 0;
}

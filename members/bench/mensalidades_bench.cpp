// The members' benchmark: a union of 10,000 members with ten years of dues on
// a private server. Prints the start-up recomputation's time beside one
// set-based UPDATE over the same data, and the statements that a 1-month and
// a 12-month payment send.
//
//   build/members/bench/mensalidades_bench [members]
#include "db/connection.h"
#include "members/engine/inadimplencia.h"
#include "members/engine/pagamento.h"
#include "tests/support/bench_support.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdio>

using namespace qrv;
using namespace qrv::members;

namespace {

// The SQL texts below spell '0500' out instead of binding this value, so the two must change
// together.
const QString cod = QStringLiteral("0500");

// Members come first because the dues are generated from the DADOS rows and their ids. A member
// with id 31 gets 90 + 31 % 31 = 90 months, k = 0 to 89, which run from 2000-01 to 2007-06; the
// longest run, 120 months, ends at 2009-12. QString::arg fills %1 but leaves "%%" as it is, so the
// replace at the end turns it into SQL's modulo sign.
void geraUniao(db::Connection &admin, int socios)
{
    admin.execScript(QStringLiteral(
        "INSERT INTO Config (codstr, nome, meses, recibo) VALUES ('0500', 'SINDICATO DE TESTE', 2, 1);"
        "INSERT INTO wTipoSocio (codStr, status, master) VALUES ('0500', 0, 1);"));
    // Members joined ten years ago; types 0, 1 and 2 in turn; one in twenty
    // removed. Each pays between 90 and 120 months, so both flags occur.
    admin.execScript(
        QStringLiteral("SET SESSION max_recursive_iterations = 1000000;"
                       "INSERT INTO DADOS (cod, matricula, nome, tipoSocio, status, associacao, nascimento) "
                       "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                       "SELECT '0500', k, CONCAT('SOCIO ', k), IF(k %% 7 = 0, 1, IF(k %% 11 = 0, 2, 0)), "
                       "IF(k %% 20 = 0, 'F', 'A'), DATE_SUB(CURDATE(), INTERVAL 119 MONTH), '1970-01-01' FROM n;"
                       "INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, Total, agrupador, str) "
                       "WITH RECURSIVE m AS (SELECT 0 AS k UNION ALL SELECT k + 1 FROM m WHERE k < 119) "
                       "SELECT d.id, 2000 + m.k DIV 12, m.k %% 12 + 1, 30.00, CURDATE(), 30.00, d.id, '0500' "
                       "FROM DADOS d JOIN m ON m.k < 90 + d.id %% 31 WHERE d.cod = '0500';")
            .arg(socios)
            .replace(QStringLiteral("%%"), QStringLiteral("%")));
}

// Pays the first `meses` months of `ano` for one member and returns how many statements that took.
// A refused payment still returns its count, so a message on stderr means that the number covers
// only the statements sent up to the refusal.
int instrucoes(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, int ano, int meses)
{
    std::atomic<int> n{0};
    // The hook belongs to the class, not to `c`, and only calls with `antes` true count, so a
    // statement reported before and after adds one.
    db::Connection::setBusyHook([&](bool antes) { if (antes) ++n; });
    PedidoPagamento p;
    p.idSocio = idSocio;
    p.ano = ano;
    for (int i = 0; i < meses; ++i)
        p.marcados[std::size_t(i)] = true;
    p.mensalidade = Money::fromReais(30);
    p.data = QDate::currentDate();
    const auto r = cadastraPagamento(c, s, p);
    // The lambda holds a reference to the local `n`, so the hook must be cleared before this
    // function returns.
    db::Connection::setBusyHook({});
    if (!r)
        std::fprintf(stderr, "pagamento recusado: %s\n", qPrintable(r.mensagem()));
    return n.load();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0, and the recursive query still yields its first row, so
    // one member is generated.
    const int socios = argc > 1 ? std::atoi(argv[1]) : 10000;
    test::ServidorDeBench banco;
    db::Connection &admin = banco.admin();
    std::printf("gerando %d sócios com dez anos de mensalidades...\n", socios);
    const double geracao = test::milissegundos([&] { geraUniao(admin, socios); });
    std::printf("  %lld linhas de mensalidade em %.0f ms\n",
                admin.scalar(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO")).toLongLong(), geracao);

    const auto estacao = banco.estacao();
    db::Connection &c = *estacao;
    // Puts one value in every row, so both timed runs start from the same state.
    const QString zera = QStringLiteral("UPDATE DADOS SET inadimplente = 5 WHERE cod = '0500'");
    std::atomic<bool> parar{false};
    for (int volta = 1; volta <= 3; ++volta) {
        admin.exec(zera);
        int lotes = 0;
        const double tarefa = test::milissegundos([&] { lotes = recalculaNaPartida(c, cod, 2, parar); });
        // Again on flags that are already right (the usual start of a day):
        // the task then only reads.
        const double semMudancas = test::milissegundos([&] { recalculaNaPartida(c, cod, 2, parar); });
        // The task has just left the flags right; without this second reset the single UPDATE
        // would have nothing to change and the ratio would compare unlike work.
        admin.exec(zera);
        const double deUmaVez = test::milissegundos([&] { recalculaNaPartidaDeUmaVez(c, cod, 2); });
        std::printf("volta %d: tarefa de início %.1f ms (%d lotes; %.1f ms sem flags a mudar), UPDATE único %.1f ms, "
                    "razão %.2f\n",
                    volta, tarefa, lotes, semMudancas, deUmaVez, tarefa / deUmaVez);
    }

    app::Sessao s;
    s.codStr = cod;
    s.usa = 1;
    const std::uint64_t id = admin.scalar(QStringLiteral("SELECT MIN(id) FROM DADOS WHERE cod = '0500'")).toULongLong();
    admin.execScript(QStringLiteral("INSERT INTO vCaixa (codstr, data, caixa) VALUES ('0500', CURDATE(), 0)"));
    // C++ leaves the order of these two calls open. The years 2030 and 2031 keep the payments
    // apart from each other and from the generated dues, which end in 2009.
    std::printf("instruções de um pagamento de 1 mês: %d; de 12 meses: %d\n", instrucoes(c, s, id, 2030, 1),
                instrucoes(c, s, id, 2031, 12));
    return 0;
}

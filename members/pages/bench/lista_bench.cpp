// The general member list on a large union, beside a set-based yardstick.
//
//   lista_bench
//       Starts a private server, builds two unions of 10,000 members with
//       ten years (2015-2024) of dues, some of them deleted, then prints the
//       engine's time and statements for the general list with 'Nome', 'CPF'
//       and 'Última mensalidade paga', the time of its report's preparation,
//       and the time of one query of the union's live dues grouped per
//       member sent as a plain client would. Needs the schema template
//       (ctest -R db_template, or the test run).
#include "members/engine/listas.h"
#include "members/pages/relatorios_listas.h"
#include "tests/support/bench_support.h"

#include <QGuiApplication>
#include <cstdio>
#include <functional>

using namespace qrv;

namespace {

QStringList passos()
{
    return {
        "INSERT INTO Config (codstr, nome) VALUES ('0777', 'SINDICATO A'), ('0778', 'SINDICATO B')",
        "INSERT INTO DADOS (id, cod, nome, cpf, status) SELECT seq, IF(seq <= 10000, '0777', '0778'),"
        " CONCAT('Socio ', seq), '111.444.777-35', 'A' FROM seq_1_to_20000",
        "INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, agrupador, str, deletado)"
        " SELECT s.seq, 2015 + m.seq DIV 12, 1 + m.seq MOD 12, 20.00, m.seq * 100000 + s.seq,"
        " IF(s.seq <= 10000, '0777', '0778'), IF((s.seq + m.seq) MOD 37 = 0, 1, 0)"
        " FROM seq_1_to_20000 s CROSS JOIN seq_0_to_119 m",
    };
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    test::ServidorDeBench banco;
    const double construcao = test::constroi(banco.admin(), passos());
    std::printf("unions built in %.1f s\n", construcao);

    const auto estacao = banco.estacao();
    db::Connection &app1 = *estacao;
    app::Sessao sessao;
    sessao.codStr = QStringLiteral("0777");
    members::EscolhaLista e;
    e.colunas[static_cast<int>(members::Coluna::CPF)] = true;
    e.colunas[static_cast<int>(members::Coluna::UltimaMensalidade)] = true;

    members::Lista l;
    const std::uint64_t antes = app1.roundTrips();
    const double tLista = test::segundos([&] { l = members::geraLista(app1, sessao, e); });
    const std::uint64_t comandos = app1.roundTrips() - antes;
    const double tRelatorio = test::segundos([&] {
        const auto rp = members::relatorioLista(l, e, members::leTimbre(app1, sessao.codStr), {});
        std::printf("report pages: %zu\n", rp.prepare().pages.size());
    });
    std::size_t base = 0;
    const double tBase = test::segundos([&] {
        base = app1.select(QStringLiteral("SELECT f.idSocio, MAX(f.ano * 100 + f.mes) FROM FINANCEIRO f "
                                          "JOIN DADOS d ON d.id = f.idSocio WHERE d.cod = '0777' AND d.status = 'A' "
                                          "AND f.deletado = 0 GROUP BY f.idSocio"))
                   .rows.size();
    });
    std::printf("list: %zu lines in %.3f s, %llu statements | report prepared in %.3f s | "
                "set-based dues per member: %zu rows in %.3f s (ratio %.2f)\n",
                l.linhas.size(), tLista, static_cast<unsigned long long>(comandos), tRelatorio, base, tBase,
                tBase > 0 ? tLista / tBase : 0.0);
    return 0;
}

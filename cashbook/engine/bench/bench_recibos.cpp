// Throughput of issuing cash receipts through the engine against a private
// server, beside the bare minimum a plain client needs for the same rows.
//
//   cmake --build build --target cashbook_bench && (cd build && ctest -R db_template)
//   build/cashbook/engine/bench/cashbook_bench [receipts] [connections]
//
// Prints receipts per second and statements per receipt (from the server's
// own count), for the first and the second half of the run, so a cost that
// grows with the receipts already stored shows.
#include "app/engine/sessao.h"
#include "cashbook/engine/emissao.h"
#include "db/transaction.h"
#include "tests/support/test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace qrv;

namespace {

const QString uniao = QStringLiteral("0401");

// The counter covers the whole server, so the figures hold only while nothing else queries it.
long long perguntas(test::TestServer &s)
{
    return s.admin().select(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Questions'")).rows.at(0).at(1).toLongLong();
}

struct Medida {
    double segundos = 0;
    long long comandos = 0;
};

// Runs `porConexao` receipts on each of `conexoes` connections at once.
Medida mede(test::TestServer &s, int conexoes, int porConexao, const std::function<void(db::Connection &)> &umRecibo)
{
    // Read before the clock starts, so that this query is not timed.
    const long long antes = perguntas(s);
    QElapsedTimer relogio;
    relogio.start();
    std::vector<std::thread> fios;
    // The threads borrow the locals by reference, which holds because all are joined before the
    // function returns. `umRecibo` runs in several threads at once and must not change shared
    // data.
    for (int i = 0; i < conexoes; ++i)
        fios.emplace_back([&] {
            // Each thread opens its own connection after the clock has started, so connecting is
            // part of the measured time.
            db::Connection c;
            c.setParams(s.appParams());
            c.connect();
            for (int n = 0; n < porConexao; ++n)
                umRecibo(c);
        });
    for (auto &f : fios)
        f.join();
    // The braces evaluate left to right, so the time is taken before the second counter query.
    // That query counts itself, hence the -1: 1000 before and 4001 after leave 3000 statements.
    return {relogio.elapsed() / 1000.0, perguntas(s) - antes - 1};
}

void mostra(const char *nome, const Medida &m, int recibos)
{
    // 500 receipts in 2.5 s with 3000 statements print as 200.0 and 6.00; the cast avoids an
    // integer division.
    std::printf("%-28s %8.1f recibos/s  %6.2f comandos/recibo\n", nome, recibos / m.segundos,
                double(m.comandos) / recibos);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int conexoes = argc > 2 ? std::atoi(argv[2]) : 4;
    // Receipts per connection in one half. 1000 over 4 connections gives 125, so 500 per half;
    // remainders are dropped, and 10 over 4 runs only 8. The heading therefore prints the
    // recomputed total.
    const int metade = total / 2 / conexoes;

    test::TestServer servidor;
    // The union code must equal `uniao`. The vCaixa row of today is the one the minimal client's
    // UPDATE lowers.
    servidor.exec(QStringLiteral("USE SOCIOS2;"
                                 "INSERT INTO Config (codstr, nome, reciboS, reciboE) VALUES ('0401', 'STR', 1, 1);"
                                 "INSERT INTO vCaixa (codstr, data, caixa) VALUES ('0401', CURDATE(), 1000000.00);"
                                 "INSERT INTO Pessoas (codStr, nome) VALUES ('0401', 'ANA');"));
    app::Sessao sessao;
    sessao.codStr = uniao;
    sessao.usa = 1;
    cashbook::NovoRecibo r;
    r.idNome = servidor.admin().scalar(QStringLiteral("SELECT id FROM SOCIOS2.Pessoas WHERE codStr = '0401'")).toInt();
    r.data = QDate::currentDate();
    cashbook::ItemRecibo item;
    // 150 cents, the same 1.50 that the minimal client writes as a literal.
    item.valor = Money::fromCents(150);
    item.idRubrica = 3;
    r.itens = {item};

    // A refusal is only reported; the rates are still computed from the planned number of
    // receipts.
    const auto motor = [&](db::Connection &c) {
        if (!cashbook::emiteRecibo(c, sessao, r))
            std::fprintf(stderr, "recibo recusado\n");
    };
    // Writes receipt, item, cash and log in one transaction, but with the fixed number 1: it draws
    // nothing from a sequence and checks nothing.
    const auto minimo = [&](db::Connection &c) {
        db::Transaction tx(c);
        const auto id = c.exec(QStringLiteral("INSERT INTO Recibos (codStr, tipo, nRecibo, nome, idNome, pagamento, data, valor) "
                                              "VALUES (:c, 'S', 1, 'P', :n, 'D', CURDATE(), 1.50)"),
                               {{QStringLiteral("c"), uniao}, {QStringLiteral("n"), r.idNome}})
                            .insertId;
        c.exec(QStringLiteral("INSERT INTO Produtos (idRec, quantidade, valor, idRubrica) VALUES (:id, 1, 1.50, 3)"),
               {{QStringLiteral("id"), id}});
        c.exec(QStringLiteral("UPDATE vCaixa SET caixa = caixa - 1.50 WHERE codstr = :c AND data >= CURDATE()"),
               {{QStringLiteral("c"), uniao}});
        c.exec(QStringLiteral("INSERT INTO Log (codstr, `user`, `time`, acao, modulo, dados) VALUES (:c, 1, NOW(), 'Cadastrou', 'Recibos', 'x')"),
               {{QStringLiteral("c"), uniao}});
        tx.commit();
    };

    const int porMetade = metade * conexoes;
    std::printf("%d recibos em dinheiro, %d conexões\n", 2 * porMetade, conexoes);
    // The runs share one server, so each starts with the receipts of the runs before it already
    // stored.
    mostra("motor, 1ª metade", mede(servidor, conexoes, metade, motor), porMetade);
    mostra("motor, 2ª metade", mede(servidor, conexoes, metade, motor), porMetade);
    mostra("cliente mínimo, 1ª metade", mede(servidor, conexoes, metade, minimo), porMetade);
    mostra("cliente mínimo, 2ª metade", mede(servidor, conexoes, metade, minimo), porMetade);
    return 0;
}

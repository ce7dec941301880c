// The round trips the data layer counts are the ones the network sees:
// each kind of call, counted by the connection and by a relay between it
// and the server.
#include "db/connection.h"
#include "db/lote.h"
#include "db/transaction.h"
#include "tests/support/retransmissor.h"
#include "tests/support/test_server.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

using namespace qrv;
using namespace qrv::db;
using qrv::test::sharedServer;

namespace {

// Both texts are fixed and their values go as parameters: the session keeps prepared statements by
// text, so a second run with another number finds the statement of the first.
const QString kInsere = QStringLiteral("INSERT INTO qrvviagem.rec (num) VALUES (:num)");
const QString kLe = QStringLiteral("SELECT COUNT(*) FROM qrvviagem.rec WHERE num > :num");

// A receipt in one block: the number from the counter, the row, its number
// back.
Lote recibo()
{
    Lote l;
    l.declara(QStringLiteral("v_num"), QStringLiteral("INT"));
    l.faz(QStringLiteral("UPDATE qrvviagem.contador SET n = n + :passo"), {{QStringLiteral("passo"), 1}});
    // Read after the update, which holds the counter's row locked until the transaction ends, so
    // no other session can take the same number.
    l.faz(QStringLiteral("SELECT n INTO v_num FROM qrvviagem.contador"));
    l.grava(QStringLiteral("INSERT INTO qrvviagem.rec (num) VALUES (v_num)"));
    l.le(QStringLiteral("SELECT v_num"));
    return l;
}

Lote leituras()
{
    Lote l;
    l.le(kLe, {{QStringLiteral("num"), 0}});
    l.le(QStringLiteral("SELECT n FROM qrvviagem.contador WHERE n > :zero"), {{QStringLiteral("zero"), -1}});
    return l;
}

// Grows across the cases, whose rows stay in the table under a unique key. Starting at 100 keeps
// it clear of the numbers recibo() stores, which count up from 1.
int numero = 100;
void insere(Connection &c) { c.exec(kInsere, {{QStringLiteral("num"), ++numero}}); }
// If f throws, the commit is skipped and the transaction rolls back as tx goes out of scope.
void emTransacao(Connection &c, const std::function<void()> &f)
{
    Transaction tx(c);
    f();
    tx.commit();
}

struct Caso {
    const char *nome;
    std::function<void(Connection &)> antes; // on the same session, not counted
    std::function<void(Connection &)> conta;
    std::uint64_t viagens;                   // what the layer promises
};

// Each count can be followed through Connection. A new insert in a transaction costs START
// TRANSACTION, prepare, SELECT @@in_transaction, execute and COMMIT, so 5; once `antes` has run
// it, the prepare and the question after it fall away, leaving 3.
const Caso casos[] = {
    {"a kept statement", [](Connection &c) { c.scalar(kLe, {{QStringLiteral("num"), 0}}); },
     [](Connection &c) { c.scalar(kLe, {{QStringLiteral("num"), 1}}); }, 1},
    {"a first statement outside a transaction (prepare and execute sent together)", nullptr, insere, 1},
    {"a transaction with a new statement (start, prepare, the check, execute, commit)", nullptr,
     [](Connection &c) { emTransacao(c, [&] { insere(c); }); }, 5},
    {"a transaction with a kept statement", insere, [](Connection &c) { emTransacao(c, [&] { insere(c); }); }, 3},
    {"a read-committed transaction with a kept statement (the level sent with the start)", insere,
     [](Connection &c) {
         Transaction tx(c, Isolation::ReadCommitted);
         insere(c);
         tx.commit();
     },
     3},
    {"a new block in a transaction (start, prepare, execute, commit)", nullptr,
     [](Connection &c) { emTransacao(c, [&] { c.executa(recibo()); }); }, 4},
    {"a kept block in a transaction", [](Connection &c) { emTransacao(c, [&] { c.executa(recibo()); }); },
     [](Connection &c) { emTransacao(c, [&] { c.executa(recibo()); }); }, 3},
    {"a block of reads outside a transaction, the first time", nullptr, [](Connection &c) { c.executa(leituras()); }, 1},
    {"a script of one statement", nullptr,
     [](Connection &c) { c.execScript(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED")); }, 1},
    {"a script of several statements (leave for several asked, the script, the leave taken back)", nullptr,
     [](Connection &c) { c.execScript(QStringLiteral("DO 1; DO 2")); }, 3},
    {"a statement's own error in a transaction (start, execute, the check, rollback)", insere,
     [](Connection &c) {
         try {
             // Without the increment, numero is the number insere() stored in `antes`, so the
             // unique key refuses it. The error leaves the transaction open, which is why a
             // ROLLBACK is still sent as the fourth trip.
             emTransacao(c, [&] { c.exec(kInsere, {{QStringLiteral("num"), numero}}); });
             ADD_FAILURE() << "a duplicate number was stored";
         } catch (const Error &e) {
             EXPECT_EQ(e.code(), 1062u);
         }
     },
     4},
};

} // namespace

TEST(Viagens, TheLayersCountIsWhatTheNetworkSees)
{
    // The tables may remain from an earlier run, so they are emptied: an old 101 would refuse the
    // first insert, and a second counter row would make the SELECT into v_num fail.
    sharedServer().exec(QStringLiteral(
        "CREATE DATABASE IF NOT EXISTS qrvviagem CHARACTER SET latin1;"
        "CREATE TABLE IF NOT EXISTS qrvviagem.rec (id INT UNSIGNED AUTO_INCREMENT PRIMARY KEY, num INT NOT NULL,"
        " UNIQUE KEY (num)) ENGINE=InnoDB;"
        "CREATE TABLE IF NOT EXISTS qrvviagem.contador (n INT NOT NULL) ENGINE=InnoDB;"
        "DELETE FROM qrvviagem.rec; DELETE FROM qrvviagem.contador; INSERT INTO qrvviagem.contador VALUES (0);"
        "GRANT SELECT, INSERT, UPDATE, DELETE ON qrvviagem.* TO 'socios'@'127.0.0.1';"));
    test::Retransmissor rede(sharedServer().appParams());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A session of its own: nothing kept but what `antes` prepared.
        Connection c(QStringLiteral("Socios"));
        c.setParams(rede.params());
        c.connect();
        if (caso.antes)
            caso.antes(c);
        // Read after connecting and `antes`. Connecting crosses the relay but adds nothing to
        // roundTrips_, so only the growth of the two counters can be compared.
        const std::uint64_t nossas = c.roundTrips(), deFora = rede.viagens();
        caso.conta(c);
        // Compared with the relay as well, because a trip the layer sent without counting it would
        // pass the check against `viagens` alone.
        EXPECT_EQ(rede.viagens() - deFora, c.roundTrips() - nossas);
        EXPECT_EQ(c.roundTrips() - nossas, caso.viagens);
    }
}

// The relay's delay holds each direction back: a trip costs twice it.
TEST(Viagens, ADelayedLinkCostsEachTripTwiceTheDelay)
{
    test::Retransmissor rede(sharedServer().appParams());
    Connection c(QStringLiteral("Socios"));
    c.setParams(rede.params());
    c.connect();
    // Leaves the statement kept, and runs before the delay, so the timed loop pays for four
    // executes and nothing else.
    c.scalar(QStringLiteral("SELECT 1"));
    rede.atrasa(25);
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i)
        c.scalar(QStringLiteral("SELECT 1"));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
    // 25 ms each way is 50 a trip, so 200 for the four. Only a lower bound is checked, since a
    // busy machine can take longer.
    EXPECT_GE(ms, 4 * 50);
}

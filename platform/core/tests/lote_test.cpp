// Several statements of one action in one trip, against a real server.
#include "db/acao.h"
#include "db/connection.h"
#include "db/lote.h"
#include "db/transaction.h"
#include "core/money.h"
#include "tests/support/test_server.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace qrv;
using namespace qrv::db;
using qrv::test::sharedServer;

namespace {

class LoteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sharedServer().exec(QStringLiteral(
            "CREATE DATABASE IF NOT EXISTS qrvlote CHARACTER SET latin1;"
            "CREATE TABLE IF NOT EXISTS qrvlote.rec (id INT UNSIGNED AUTO_INCREMENT PRIMARY KEY,"
            " num INT NOT NULL, nome VARCHAR(10) NOT NULL, UNIQUE KEY (num)) ENGINE=InnoDB DEFAULT CHARSET=latin1;"
            "CREATE TABLE IF NOT EXISTS qrvlote.item (id INT UNSIGNED AUTO_INCREMENT PRIMARY KEY,"
            " idRec INT UNSIGNED NOT NULL, valor DECIMAL(10,2) NOT NULL) ENGINE=InnoDB;"
            "CREATE TABLE IF NOT EXISTS qrvlote.contador (n INT NOT NULL) ENGINE=InnoDB;"
            "GRANT SELECT, INSERT, UPDATE, DELETE ON qrvlote.* TO 'socios'@'127.0.0.1';"));
    }
    void SetUp() override
    {
        sharedServer().exec(QStringLiteral("DELETE FROM qrvlote.rec; DELETE FROM qrvlote.item;"
                                           "DELETE FROM qrvlote.contador; INSERT INTO qrvlote.contador VALUES (7);"));
        c.setParams(sharedServer().appParams());
        c.connect();
    }
    int rows(const QString &table)
    {
        return sharedServer().admin().scalar(QStringLiteral("SELECT COUNT(*) FROM qrvlote.") + table).toInt();
    }
    std::uint64_t trips(const std::function<void()> &f)
    {
        const auto before = c.roundTrips();
        f();
        return c.roundTrips() - before;
    }
    // A receipt with its items: the number from the counter, the items
    // pointing at the new row, all carried on the server.
    struct Recibo {
        Lote lote;
        int gravaRecibo = 0, atualiza = 0, numero = 0, itens = 0;
    };
    static Recibo recibo(const QString &nome, int itens)
    {
        Recibo r;
        Lote &l = r.lote;
        l.declara(QStringLiteral("v_num"), QStringLiteral("INT")).declara(QStringLiteral("v_id"), QStringLiteral("INT"));
        l.faz(QStringLiteral("SELECT n + 1 INTO v_num FROM qrvlote.contador FOR UPDATE"));
        r.atualiza = l.grava(QStringLiteral("UPDATE qrvlote.contador SET n = v_num"));
        r.gravaRecibo = l.grava(QStringLiteral("INSERT INTO qrvlote.rec (num, nome) VALUES (v_num, :nome)"),
                                {{QStringLiteral("nome"), nome}});
        l.faz(QStringLiteral("SET v_id = LAST_INSERT_ID()"));
        for (int i = 1; i <= itens; ++i)
            // Every statement keeps its own parameters, of the same names.
            l.faz(QStringLiteral("INSERT INTO qrvlote.item (idRec, valor) VALUES (v_id, :valor)"),
                  {{QStringLiteral("valor"), Money::fromCents(i * 1050)}});
        r.numero = l.le(QStringLiteral("SELECT v_num, (SELECT COUNT(*) FROM qrvlote.item WHERE idRec = v_id)"));
        r.itens = l.le(QStringLiteral("SELECT valor FROM qrvlote.item WHERE idRec > :zero ORDER BY id"),
                       {{QStringLiteral("zero"), 0}});
        return r;
    }
    Connection c{QStringLiteral("Socios")};
};

} // namespace

TEST_F(LoteTest, AnActionsStatementsGoInOneTripAndGiveEachItsAnswer)
{
        for (const int vez : {1, 2}) {
            SCOPED_TRACE(vez);
            Recibo r = recibo(QStringLiteral("JOSÉ"), 3);
            RespostaLote resp;
            const auto gastas = trips([&] {
                Transaction tx(c);
                resp = c.executa(r.lote);
                tx.commit();
            });
            // The first time, prepared and then run (the block asks the
            // server itself whether the transaction stands); then one trip.
            // The transaction's start and its commit are one trip each.
            EXPECT_EQ(gastas, vez == 1 ? 4u : 3u);
            const ExecResult rec = resp.gravado(r.gravaRecibo);
            EXPECT_EQ(rec.affectedRows, 1u);
            EXPECT_EQ(rec.insertId,
                      sharedServer().admin().scalar(QStringLiteral("SELECT MAX(id) FROM qrvlote.rec")).toULongLong());
            EXPECT_EQ(resp.gravado(r.atualiza).affectedRows, 1u);
            const int num = resp.valor(r.numero).toInt();
            EXPECT_EQ(num, sharedServer().admin().scalar(QStringLiteral("SELECT n FROM qrvlote.contador")).toInt());
            EXPECT_EQ(resp.linhas(r.numero).rows.front()[1].toInt(), 3);
            const auto &valores = resp.linhas(r.itens).rows;
            ASSERT_GE(valores.size(), 3u);
            EXPECT_EQ(valores.back()[0].toString(), QStringLiteral("31.50"));
            EXPECT_EQ(sharedServer().admin().scalar(
                          QStringLiteral("SELECT nome FROM qrvlote.rec WHERE id = %1").arg(rec.insertId)).toString(),
                      QStringLiteral("JOSÉ"));
        }
    EXPECT_EQ(rows(QStringLiteral("rec")), 2);
    EXPECT_EQ(rows(QStringLiteral("item")), 6);

    // Rows matched, not only changed, as for a single statement.
    {
        Transaction tx(c);
        Lote l;
        const int mesma = l.grava(QStringLiteral("UPDATE qrvlote.contador SET n = n"));
        const int nenhuma = l.grava(QStringLiteral("UPDATE qrvlote.contador SET n = 0 WHERE n < 0"));
        const RespostaLote resp = c.executa(l);
        tx.commit();
        EXPECT_EQ(resp.gravado(mesma).affectedRows, 1u);
        EXPECT_EQ(resp.gravado(nenhuma).affectedRows, 0u);
    }

    // Reads on their own: one trip, the first time too.
    Lote leitura;
    const int a = leitura.le(QStringLiteral("SELECT COUNT(*) FROM qrvlote.rec WHERE nome = :nome"),
                             {{QStringLiteral("nome"), QStringLiteral("JOSÉ")}});
    const int b = leitura.le(QStringLiteral("SELECT COUNT(*) FROM qrvlote.item WHERE valor > :nome"),
                             {{QStringLiteral("nome"), 20}});
    for (int vez = 0; vez < 2; ++vez) {
        RespostaLote resp;
        EXPECT_EQ(trips([&] { resp = c.executa(leitura); }), 1u);
        EXPECT_EQ(resp.valor(a).toInt(), 2);
        EXPECT_EQ(resp.valor(b).toInt(), 4);
    }

    // Writes in a block only inside a transaction: on their own, a failure
    // halfway would keep the first half.
    try {
        c.executa(recibo(QStringLiteral("AVULSO"), 1).lote);
        ADD_FAILURE() << "a block of writes ran outside a transaction";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::Usage);
    }
    EXPECT_EQ(rows(QStringLiteral("rec")), 2);

    // Mistakes of the block's own making are refused before anything runs.
    Lote errado;
    errado.declara(QStringLiteral("v_num"), QStringLiteral("INT")).declara(QStringLiteral("V_NUM"), QStringLiteral("int"));
    EXPECT_THROW(errado.declara(QStringLiteral("v_num"), QStringLiteral("DATE")), Error);
    EXPECT_THROW(errado.le(QStringLiteral("UPDATE qrvlote.contador SET n = 1")), Error);
    EXPECT_THROW(errado.le(QStringLiteral("SELECT n INTO v_num FROM qrvlote.contador")), Error);
    EXPECT_THROW(errado.faz(QStringLiteral("SELECT n FROM qrvlote.contador")), Error);
    EXPECT_NO_THROW(errado.le(QStringLiteral("(SELECT n FROM qrvlote.contador) UNION (SELECT 1)")));
}

TEST_F(LoteTest, AFailedStatementStopsTheBlockAndTheActionKeepsNothing)
{
    const auto emTransacao = [&](const QString &nome, int itens) {
        Transaction tx(c);
        c.executa(recibo(nome, itens).lote);
        tx.commit();
    };
    emTransacao(QStringLiteral("UM"), 1);
    // The second receipt takes number 9; one stored already has it.
    sharedServer().exec(QStringLiteral("INSERT INTO qrvlote.rec (num, nome) VALUES (9, 'OUTRO')"));
    try {
        emTransacao(QStringLiteral("DOIS"), 2);
        ADD_FAILURE() << "a duplicate number was stored";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1062u);
    }
    EXPECT_EQ(rows(QStringLiteral("rec")), 2);
    EXPECT_EQ(rows(QStringLiteral("item")), 1);
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT n FROM qrvlote.contador")).toInt(), 8);
    EXPECT_FALSE(c.inTransaction());

    // Text the column cannot hold: refused, nothing of the block stays.
    EXPECT_THROW(emTransacao(QStringLiteral("LONGO DEMAIS"), 1), Error);
    EXPECT_EQ(rows(QStringLiteral("item")), 1);
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT n FROM qrvlote.contador")).toInt(), 8);
}

// The server ended the transaction without a word (as a cluster node's
// abort does; here a ROLLBACK the layer does not see): the block runs none
// of its statements, new or kept, and the action may run again.
TEST_F(LoteTest, ABlockRunsOnlyWhileItsTransactionStands)
{
    for (const int vez : {1, 2}) {
        SCOPED_TRACE(vez);
        try {
            Transaction tx(c);
            c.exec(QStringLiteral("ROLLBACK"));
            c.executa(recibo(QStringLiteral("PERDIDO"), 1).lote);
            tx.commit();
            ADD_FAILURE() << "a lost transaction reported success";
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), ErrorKind::Conflict);
        }
        EXPECT_EQ(rows(QStringLiteral("rec")), 0);
        EXPECT_EQ(rows(QStringLiteral("item")), 0);
    }
    int vezes = 0;
    acao(c, [&] {
        Transaction tx(c);
        if (++vezes == 1)
            c.exec(QStringLiteral("ROLLBACK"));
        c.executa(recibo(QStringLiteral("DE NOVO"), 1).lote);
        tx.commit();
    });
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(rows(QStringLiteral("rec")), 1);
}

TEST_F(LoteTest, AfterALostLinkReadsRunAgainAndWritesAreNeverSentTwice)
{
    c.setRecoverHandler([](Connection &, const Error &) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return true;
    });
    {
        Transaction tx(c);
        c.executa(recibo(QStringLiteral("UM"), 1).lote);
        tx.commit();
    }
    Lote leitura;
    const int n = leitura.le(QStringLiteral("SELECT COUNT(*) FROM qrvlote.rec WHERE nome = :nome"),
                             {{QStringLiteral("nome"), QStringLiteral("UM")}});
    const int m = leitura.le(QStringLiteral("SELECT n FROM qrvlote.contador"));
    sharedServer().kill();
    const RespostaLote r = c.executa(leitura);
    EXPECT_EQ(r.valor(n).toInt(), 1);
    EXPECT_EQ(r.valor(m).toInt(), 8);

    Lote escrita;
    escrita.faz(QStringLiteral("UPDATE qrvlote.contador SET n = n + 1 + SLEEP(3) * 0"));
    std::thread killer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        sharedServer().kill();
    });
    try {
        Transaction tx(c);
        c.executa(escrita);
        tx.commit();
        ADD_FAILURE() << "a cut-off write reported success";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::TransactionLost);
    }
    killer.join();
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT n FROM qrvlote.contador")).toInt(), 8);
}

// Two actions each holding the row the other's block writes: the block
// that loses, after it has already sent a result set, fails as a lock
// conflict, its action runs again and stands, and the connection and its
// kept block serve on.
TEST_F(LoteTest, ADeadlockInsideABlockRunsTheActionAgain)
{
    sharedServer().exec(QStringLiteral("INSERT INTO qrvlote.rec (num, nome) VALUES (1, 'A'), (2, 'B')"));
    std::atomic<int> prontos{0};
    std::atomic<int> vezes{0};
    std::vector<ErrorKind> vistos;
    std::mutex m;
    const auto corre = [&](Connection &cx, int meu, int outro) {
        bool primeira = true;
        acao(cx, [&] {
            ++vezes;
            Transaction tx(cx);
            cx.select(QStringLiteral("SELECT id FROM qrvlote.rec WHERE num = :n FOR UPDATE"), {{QStringLiteral("n"), meu}});
            if (primeira) {
                primeira = false;
                ++prontos;
                while (prontos < 2)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            Lote l;
            l.le(QStringLiteral("SELECT 1"));
            const int g = l.grava(QStringLiteral("UPDATE qrvlote.rec SET nome = 'X' WHERE num = :n"), {{QStringLiteral("n"), outro}});
            try {
                const RespostaLote r = cx.executa(l);
                EXPECT_EQ(r.gravado(g).affectedRows, 1u);
            } catch (const Error &e) {
                std::lock_guard<std::mutex> lk(m);
                vistos.push_back(e.kind());
                throw;
            }
            tx.commit();
        });
    };
    Connection c2{QStringLiteral("Socios")};
    c2.setParams(sharedServer().appParams());
    c2.connect();
    std::thread t([&] { corre(c2, 2, 1); });
    corre(c, 1, 2);
    t.join();
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0], ErrorKind::Conflict);
    EXPECT_EQ(vezes.load(), 3);
    EXPECT_EQ(rows(QStringLiteral("rec")), 2);
    // The connection that lost is usable, its kept block too.
    Transaction tx(c);
    Lote l;
    const int a = l.le(QStringLiteral("SELECT COUNT(*) FROM qrvlote.rec WHERE nome = 'X'"));
    l.grava(QStringLiteral("UPDATE qrvlote.rec SET nome = 'X' WHERE num = :n"), {{QStringLiteral("n"), 1}});
    EXPECT_EQ(c.executa(l).valor(a).toInt(), 2);
    tx.commit();
}

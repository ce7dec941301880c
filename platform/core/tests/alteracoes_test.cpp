// The announcement of what each stored action changed.
#include "db/alteracoes.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "tests/support/test_server.h"

#include <gtest/gtest.h>

using namespace qrv;
using namespace qrv::db;
using qrv::test::sharedServer;

namespace {

// Checks how the written table's name is read from a statement's text, and when a connection tells
// its listeners about stored writes. The first check needs no server. The second uses the shared
// test server: each test starts with empty tables and a listener that collects what it hears in a
// vector. Writes inside a transaction are gathered and announced together by the outermost commit,
// while a write outside one is announced at once.
TEST(TabelaEscrita, TheTableOfEachKindOfWrite)
{
    // The expected name drops the database prefix and the backticks but keeps its case. Anything
    // that is not a write gives an empty name, and UPDATED shows that a keyword must match as a
    // whole word.
    const std::pair<const char *, const char *> casos[] = {
        {"INSERT INTO Recibos (a) VALUES (1)", "Recibos"},
        {"insert ignore into vCaixa (codstr) VALUES ('1')", "vCaixa"},
        {"UPDATE vCaixa SET caixa = caixa + 1", "vCaixa"},
        {"UPDATE LOW_PRIORITY IGNORE Config SET a = 1", "Config"},
        {"DELETE FROM qrvtest.t WHERE id = 1", "t"},
        {"  REPLACE INTO `SOCIOS2`.`Log` VALUES (1)", "Log"},
        {"/* marca */ DELETE QUICK FROM Produtos", "Produtos"},
        {"INSERT INTO HistoricoDelete(CodStr) VALUES ('1')", "HistoricoDelete"},
        {"SELECT * FROM Recibos", ""},
        {"SELECT id FROM vCaixa FOR UPDATE", ""},
        {"START TRANSACTION", ""},
        {"UPDATED", ""},
    };
    for (const auto &[sql, tabela] : casos)
        EXPECT_EQ(tabelaEscrita(QString::fromLatin1(sql)), QString::fromLatin1(tabela)) << sql;
}

class Anuncios : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sharedServer().exec(QStringLiteral(
            "CREATE DATABASE IF NOT EXISTS qrvtest CHARACTER SET latin1;"
            "CREATE TABLE IF NOT EXISTS qrvtest.a (id INT PRIMARY KEY) ENGINE=InnoDB;"
            "CREATE TABLE IF NOT EXISTS qrvtest.b (id INT PRIMARY KEY) ENGINE=InnoDB;"
            "GRANT SELECT, INSERT, UPDATE, DELETE ON qrvtest.* TO 'socios'@'127.0.0.1';"));
    }
    void SetUp() override
    {
        sharedServer().exec(QStringLiteral("DELETE FROM qrvtest.a; DELETE FROM qrvtest.b;"));
        c.setParams(sharedServer().appParams());
        c.connect();
        c.alteracoes().setUniao(QStringLiteral("0301"));
        ouvinte = c.alteracoes().ouve([this](const Alteracao &a) { ouvidos.push_back(a); });
    }
    Connection c{QStringLiteral("Socios")};
    std::vector<Alteracao> ouvidos;
    // Declared last, so it is destroyed first: the subscription ends before the vector its
    // callback fills and the connection it came from.
    Alteracoes::Assinatura ouvinte;
};

TEST_F(Anuncios, ACommitAnnouncesItsTablesOnceAndARollbackNothing)
{
    {
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.a VALUES (1)"));
        {
            Transaction dentro(c); // joins the outer one
            c.exec(QStringLiteral("INSERT INTO qrvtest.b VALUES (1)"));
            dentro.commit();
        }
        // A second write to the same table: the writes go a, b, a, yet the list expected below is
        // a, b.
        c.exec(QStringLiteral("UPDATE qrvtest.a SET id = 2"));
        c.select(QStringLiteral("SELECT * FROM qrvtest.b"));
        EXPECT_TRUE(ouvidos.empty()); // nothing stored yet
        tx.commit();
    }
    ASSERT_EQ(ouvidos.size(), 1u);
    EXPECT_EQ(ouvidos[0].tabelas, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(ouvidos[0].uniao, QStringLiteral("0301"));
    // The table was written as a, so this match ignores case.
    EXPECT_TRUE(ouvidos[0].inclui(QStringLiteral("A")));

    ouvidos.clear();
    {
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.a VALUES (3)"));
    } // rolled back
    {
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.b VALUES (3)"));
        { Transaction dentro(c); } // an inner step without its commit
        // The inner step ended uncommitted, so the outer commit throws and the insert into b is
        // not announced.
        EXPECT_THROW(tx.commit(), Error);
    }
    EXPECT_TRUE(ouvidos.empty());

    // A write of its own is stored, and announced, at once; a read is not.
    c.exec(QStringLiteral("DELETE FROM qrvtest.b"));
    c.select(QStringLiteral("SELECT * FROM qrvtest.a"));
    ASSERT_EQ(ouvidos.size(), 1u);
    EXPECT_EQ(ouvidos[0].tabelas, QStringList{QStringLiteral("b")});

    // A listener whose handle is gone hears no more.
    ouvinte.reset();
    c.exec(QStringLiteral("DELETE FROM qrvtest.a"));
    // Still the one announcement from the delete on b.
    EXPECT_EQ(ouvidos.size(), 1u);
}

} // namespace

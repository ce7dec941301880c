// The database layer against a real server.
#include "db/connection.h"
#include "db/query.h"
#include "tests/support/test_server.h"
#include "db/transaction.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace qrv;
using namespace qrv::db;
using qrv::test::sharedServer;

namespace {

class Db : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sharedServer().exec(QStringLiteral(
            "CREATE DATABASE IF NOT EXISTS qrvtest CHARACTER SET latin1;"
            "CREATE TABLE IF NOT EXISTS qrvtest.t (id INT UNSIGNED AUTO_INCREMENT PRIMARY KEY,"
            " nome VARCHAR(10) NULL, valor DECIMAL(10,2) NULL, ativo TINYINT(1) NOT NULL DEFAULT 0,"
            " dia DATE NULL, quando DATETIME NULL, foto MEDIUMBLOB NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1;"
            "CREATE TABLE IF NOT EXISTS qrvtest.contador (n INT NOT NULL) ENGINE=InnoDB;"
            "CREATE TABLE IF NOT EXISTS qrvtest.dl (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB;"
            "GRANT SELECT, INSERT, UPDATE, DELETE ON qrvtest.* TO 'socios'@'127.0.0.1';"));
    }
    void SetUp() override
    {
        sharedServer().exec(QStringLiteral("DELETE FROM qrvtest.t; DELETE FROM qrvtest.contador;"
                                           "INSERT INTO qrvtest.contador VALUES (0);"
                                           "DELETE FROM qrvtest.dl; INSERT INTO qrvtest.dl VALUES (1, 0), (2, 0);"));
        c.setParams(sharedServer().appParams());
        c.connect();
    }
    int count(const QString &where = QStringLiteral("1"))
    {
        return sharedServer().admin().scalar(QStringLiteral("SELECT COUNT(*) FROM qrvtest.t WHERE ") + where).toInt();
    }
    Connection c{QStringLiteral("Socios")};
};

} // namespace

TEST_F(Db, AccentsRoundTripByteExactAndValuesStayLiteral)
{
    const QString accents = QString::fromUtf8("çãéº€");
    const QString nasty = QStringLiteral("a'b\\\"c;--");
    const auto r1 = c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), accents}});
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), nasty}});
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"),
           {{QStringLiteral("n"), QStringLiteral("x'); DROP TABLE qrvtest.t; --").left(10)}});
    EXPECT_GT(r1.insertId, 0u);
    // The bytes on the server are the cp1252 ones.
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT HEX(nome) FROM qrvtest.t WHERE id=%1").arg(r1.insertId)).toString(),
              QStringLiteral("E7E3E9BA80"));
    Query q(c, QStringLiteral("q"), QStringLiteral("SELECT nome FROM qrvtest.t WHERE nome = :n"));
    q.setParam(QStringLiteral("n"), accents).open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("nome")).asString(), accents);
    q.setParam(QStringLiteral("n"), nasty).open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("nome")).asString(), nasty);
    EXPECT_EQ(count(), 3);
}

TEST_F(Db, MoneyIsDecimalOnTheServerAndUnstorableTextIsRefused)
{
    Query q(c, QStringLiteral("q"), QStringLiteral("SELECT 0.10 + :m AS s"));
    q.setParam(QStringLiteral("m"), Money::fromCents(20)).open();
    EXPECT_EQ(q.field(QStringLiteral("s")).column().type, ColumnType::Decimal);
    EXPECT_EQ(q.field(QStringLiteral("s")).asMoney().cents(), 30);
    EXPECT_EQ(q.field(QStringLiteral("s")).asString().left(4), QStringLiteral("0.30"));
    try {
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), QString::fromUtf8("a→b")}});
        FAIL() << "stored a changed text";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::TextNotStorable);
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(Db, OverlongTextIsRefusedAndWritesNothing)
{
    try {
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), QStringLiteral("12345678901")}});
        FAIL() << "accepted an over-long text";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::DataTooLong);
        EXPECT_TRUE(e.userMessage().contains(QStringLiteral("\"nome\""))) << e.userMessage().toStdString();
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(Db, TypedFieldsAndNewIdFromTheInsertItself)
{
    QByteArray jpeg(70000, '\xFF');
    jpeg[5] = '\0';
    const auto r = c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome, valor, ativo, dia, quando, foto) "
                                         "VALUES (:n, :v, :a, :d, :q, :f)"),
                          {{QStringLiteral("n"), QStringLiteral("x")}, {QStringLiteral("v"), Money::fromCents(123456)},
                           {QStringLiteral("a"), true}, {QStringLiteral("d"), QDate(2026, 2, 28)},
                           {QStringLiteral("q"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))},
                           {QStringLiteral("f"), Blob{jpeg}}});
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('y')"));
    Query q(c, QStringLiteral("q"), QStringLiteral("SELECT * FROM qrvtest.t WHERE id = :id"));
    q.setParam(QStringLiteral("id"), static_cast<unsigned long long>(r.insertId)).open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("valor")).asMoney().cents(), 123456);
    EXPECT_EQ(q.field(QStringLiteral("valor")).asString(), QStringLiteral("1234.56"));
    EXPECT_EQ(q.field(QStringLiteral("ativo")).asString(), QStringLiteral("True"));
    EXPECT_EQ(q.field(QStringLiteral("dia")).asString(), QStringLiteral("28/02/2026"));
    EXPECT_EQ(q.field(QStringLiteral("quando")).asString(), QStringLiteral("02/01/2026 03:04:05"));
    EXPECT_EQ(q.field(QStringLiteral("foto")).asBytes(), jpeg);
    q.setParam(QStringLiteral("id"), static_cast<unsigned long long>(r.insertId + 1)).open();
    EXPECT_EQ(q.field(QStringLiteral("ativo")).asString(), QStringLiteral("False"));
    EXPECT_TRUE(q.field(QStringLiteral("dia")).isNull());
    EXPECT_TRUE(q.field(QStringLiteral("valor")).asMoney().isZero());
}

TEST_F(Db, RefreshKeepsTheCurrentRow)
{
    for (const char *n : {"b", "a", "c"})
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), n}});
    Query q(c, QStringLiteral("q"), QStringLiteral("SELECT id, nome FROM qrvtest.t ORDER BY nome"));
    q.open();
    ASSERT_TRUE(q.locate(QStringLiteral("nome"), QStringLiteral("b")));
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('0')"));
    q.refresh();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.field(QStringLiteral("nome")).asString(), QStringLiteral("b"));
}

TEST_F(Db, TransactionIsAllOrNothingAndInnerFailureRollsBackTheOuter)
{
    {
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('um')"));
        EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('longo demais!')")), Error);
        // no commit: the exception left the action
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction outer(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('um')"));
        try {
            Transaction inner(c);
            EXPECT_FALSE(inner.isOuter());
            c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('dois')"));
            throw std::runtime_error("posting failed");
        } catch (const std::runtime_error &) {
        }
        EXPECT_THROW(outer.commit(), Error);
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction outer(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('um')"));
        {
            Transaction inner(c);
            c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('dois')"));
            inner.commit();
        }
        EXPECT_EQ(count(), 0); // not visible before the outer commit
        outer.commit();
    }
    EXPECT_EQ(count(), 2);
}

// Lost links. The server process is killed and started again; the recover
// handler plays the user's answer.
TEST_F(Db, ReconnectRepeatsReadsOnlyAndNeverAWriteOrATransaction)
{
    std::atomic<int> asked{0};
    bool answer = true;
    c.setRecoverHandler([&](Connection &, const Error &) {
        ++asked;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return answer;
    });
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('antes')"));

    // A read after "Sim" succeeds on the new connection.
    sharedServer().kill();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM qrvtest.t")).toInt(), 1);
    EXPECT_GE(asked.load(), 1);

    // A write cut off in flight is reported and not sent again.
    std::thread killer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        sharedServer().kill();
    });
    try {
        c.exec(QStringLiteral("UPDATE qrvtest.contador SET n = n + 1 + SLEEP(3) * 0"));
        ADD_FAILURE() << "a cut-off write reported success";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::WriteInterrupted);
    }
    killer.join();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT n FROM qrvtest.contador")).toInt(), 0);

    // A transaction is lost with the link, reported, and nothing of it stays.
    try {
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('tx')"));
        sharedServer().kill();
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('tx2')"));
        tx.commit();
        ADD_FAILURE() << "a lost transaction reported success";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::TransactionLost);
    }
    EXPECT_EQ(count(QStringLiteral("nome LIKE 'tx%'")), 0);

    // "Não": the statement fails with ConnectionLost.
    answer = false;
    sharedServer().kill();
    try {
        c.scalar(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "no error after giving up";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost);
    }
    EXPECT_FALSE(c.isConnected());
}

// A deadlock makes the server roll the whole transaction back: what the
// action does next must not slip through in autocommit.
TEST_F(Db, AfterADeadlockTheRestOfTheActionIsRefused)
{
    Connection other(QStringLiteral("other"));
    other.setParams(sharedServer().appParams());
    other.connect();
    std::atomic<int> victims{0};
    auto side = [&](Connection &conn, int first, int second, int delayMs) {
        try {
            Transaction tx(conn);
            conn.exec(QStringLiteral("UPDATE qrvtest.dl SET n = n + 1 WHERE id = :i"), {{QStringLiteral("i"), first}});
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            try {
                conn.exec(QStringLiteral("UPDATE qrvtest.dl SET n = n + 1 WHERE id = :i"), {{QStringLiteral("i"), second}});
            } catch (const Error &) {
                ++victims;
                // The action carries on regardless: nothing of it may stand.
                EXPECT_THROW(conn.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('depois')")), Error);
            }
            tx.commit();
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), ErrorKind::TransactionLost);
        }
    };
    std::thread t([&] { side(other, 2, 1, 400); });
    side(c, 1, 2, 150);
    t.join();
    EXPECT_EQ(victims.load(), 1);
    EXPECT_EQ(count(), 0);
    // The winner's two updates stand, the victim's none.
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT SUM(n) FROM qrvtest.dl")).toInt(), 2);
    // The connection works again for the next action.
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('ok')"));
    EXPECT_EQ(count(), 1);
}

// A server that stops answering (a cut cable) is a lost link after the read
// timeout; a COMMIT caught by it is reported as uncertain, never as undone.
TEST_F(Db, SilentServerTimesOutAndAnUncertainCommitIsSaidSo)
{
    ConnectionParams p = sharedServer().appParams();
    p.readTimeoutSeconds = 1;
    p.writeTimeoutSeconds = 1;
    c.setParams(p);
    c.connect();
    int asked = 0;
    c.setRecoverHandler([&](Connection &, const Error &) {
        ++asked;
        sharedServer().resume();
        return true;
    });
    sharedServer().pause();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT 7")).toInt(), 7); // a read: retried after reconnecting
    EXPECT_EQ(asked, 1);

    Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('talvez')"));
    sharedServer().pause();
    try {
        tx.commit();
        ADD_FAILURE() << "an unanswered commit reported success";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::CommitUnknown);
        EXPECT_TRUE(e.userMessage().contains(QStringLiteral("Confira"))) << e.userMessage().toStdString();
    }
    sharedServer().resume();
    EXPECT_EQ(asked, 2);
}
